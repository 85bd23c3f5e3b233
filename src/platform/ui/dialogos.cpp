#include "platform/ui/dialogos.h"

#include "platform/ui/dialogos_qt.h"

namespace Dialogos {

namespace {
Servicio* gInstalado = nullptr;
}

Servicio& Actual() {
    if (gInstalado)
        return *gInstalado;
    static DialogosQt interactivo;
    return interactivo;
}

void Instalar(Servicio* servicio) {
    gInstalado = servicio;
}

Servicio* Instalado() {
    return gInstalado;
}

Respuesta Informacion(const QString& texto) {
    return Mensaje(texto, Botones::Aceptar + Icono::Informacion, QStringLiteral("Información"));
}

} // namespace Dialogos
