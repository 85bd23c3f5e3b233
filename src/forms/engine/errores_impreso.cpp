#include "forms/engine/errores_impreso.h"

ErrorSistema ErrorImpreso(long numero) {
    using namespace ErroresImpreso;
    QString descripcion;
    switch (numero) {
    case LlamadaNoValida:
        descripcion = QStringLiteral("Argumento o llamada a procedimiento no válida");
        break;
    case Desbordamiento:
        descripcion = QStringLiteral("Desbordamiento");
        break;
    case Subindice:
        descripcion = QStringLiteral("Subíndice fuera del intervalo");
        break;
    case TiposNoCoinciden:
        descripcion = QStringLiteral("No coinciden los tipos");
        break;
    default:
        descripcion = QStringLiteral("Error de la aplicación");
        break;
    }
    return ErrorSistema(numero, descripcion, QStringLiteral("Ruk2016"));
}
