#include "platform/ui/espera_ventana.h"

#include <algorithm>

EsperaVentana::Estado EsperaVentana::mirar(std::int64_t ms, bool asentada, bool expuesta) {
    if (asentada) {
        esperando_ = false;
        return Estado::Asentada;
    }
    if (!esperando_) {
        esperando_ = true;
        pedida_ = false;
        contada_ = 0;
        ultima_ = ms;
        return Estado::Espera;
    }
    if (expuesta)
        contada_ += std::clamp<std::int64_t>(ms - ultima_, 0, kTramoMs);
    ultima_ = ms;
    if (contada_ >= kPlazoMs)
        return Estado::Vencida;
    if (contada_ >= kPedirMs && !pedida_) {
        pedida_ = true;
        return Estado::PedirActivacion;
    }
    return Estado::Espera;
}
