#include "platform/ui/estilo_mensaje.h"

namespace Dialogos {

EstiloMensaje DescomponerEstilo(int estilo) {
    using enum Respuesta;
    EstiloMensaje resultado;
    switch (estilo & 0x0F) {
    case Botones::AceptarCancelar:
        resultado.botones = {Aceptar, Cancelar};
        break;
    case Botones::AnularReintentarIgnorar:
        resultado.botones = {Anular, Reintentar, Ignorar};
        break;
    case Botones::SiNoCancelar:
        resultado.botones = {Si, No, Cancelar};
        break;
    case Botones::SiNo:
        resultado.botones = {Si, No};
        break;
    case Botones::ReintentarCancelar:
        resultado.botones = {Reintentar, Cancelar};
        break;
    default:
        resultado.botones = {Aceptar};
        break;
    }
    // A default beyond the last button falls back to the first, as Windows does.
    const int defecto = (estilo & 0x0F00) / Defecto::Segundo;
    resultado.defecto = defecto < resultado.botones.size() ? resultado.botones[defecto]
                                                           : resultado.botones.front();
    const int icono = estilo & 0xF0;
    if (icono == Icono::Critico || icono == Icono::Pregunta || icono == Icono::Exclamacion ||
        icono == Icono::Informacion)
        resultado.icono = icono;
    for (const Respuesta escape : {Cancelar, No, Anular, Aceptar}) {
        if (resultado.botones.contains(escape)) {
            resultado.escape = escape;
            break;
        }
    }
    return resultado;
}

} // namespace Dialogos
