#include "taxpayers/carpetas_contribuyente.h"

#include <QHash>

namespace {

QHash<int, AbrirVentanaCarpeta>& Registro() {
    static QHash<int, AbrirVentanaCarpeta> registro;
    return registro;
}

} // namespace

void RegistrarCarpeta(int carpeta, AbrirVentanaCarpeta abrir) {
    Registro().insert(carpeta, std::move(abrir));
}

QWidget* AbrirCarpeta(int carpeta, const QString& codigo, const QString& clave) {
    const auto abrir = Registro().value(carpeta);
    return abrir ? abrir(codigo, clave) : nullptr;
}

bool CarpetaRegistrada(int carpeta) {
    return Registro().contains(carpeta);
}
