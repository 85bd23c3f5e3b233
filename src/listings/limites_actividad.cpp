#include "listings/limites_actividad.h"

#include <QStringList>

std::optional<QString> ValidarLimitesActDir(bool codigoExiste, const QString& actividad) {
    if (!codigoExiste) return QStringLiteral("El código no existe.");
    if (actividad.trimmed().isEmpty())
        return QStringLiteral("No se ha seleccionado ninguna actividad.");
    return std::nullopt;
}

QStringList RespuestaLimitesActDir(const QString& codigo, const QString& contador,
                                   const QString& descripcion, const QString& regimen) {
    return {codigo.trimmed(), contador.trimmed(), descripcion, regimen.trimmed().toUpper()};
}

LimitesActividad LimitesDeActDir(const QStringList& p) {
    LimitesActividad l;
    l.codigo = p.value(0).trimmed();
    l.actividad = p.value(1).trimmed().toLongLong();
    l.descripcion = p.value(2);
    l.regimen = p.value(3);
    return l;
}
