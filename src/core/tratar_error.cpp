#include "core/tratar_error.h"

#include <QDebug>

namespace {
InformadorErrores* gInformador = nullptr;
}

void InstalarInformadorErrores(InformadorErrores* informador) {
    gInformador = informador;
}

InformadorErrores* InformadorErroresActual() {
    return gInformador;
}

int TratarError(const QString& modulo, const QString& procedimiento, const ErrorSistema& error,
                const QString& contexto) {
    if (gInformador)
        return gInformador->tratar(modulo, procedimiento, contexto, error);
    qWarning().noquote() << modulo << procedimiento << contexto << error.numero()
                         << error.descripcion();
    return RespuestaError::Otro;
}
