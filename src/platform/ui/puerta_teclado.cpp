#include "platform/ui/puerta_teclado.h"

#include <algorithm>
#include <cstring>

namespace {

// The display marks an event sent by a client in the top bit of its type, and numbers every event
// it delivers (bytes 2 and 3): the rest is what was sent.
constexpr std::uint8_t kEnviado = 0x80;
// Where a key or button event names the window it was delivered to.
constexpr std::size_t kVentana = 12;
constexpr std::uint8_t kBotonPulsado = 4;
constexpr std::uint8_t kBotonSoltado = 5;

bool MismoEvento(const PuertaTeclado::Crudo& a, const PuertaTeclado::Crudo& b) {
    return (a[0] & ~kEnviado) == (b[0] & ~kEnviado) && a[1] == b[1] &&
           std::equal(a.begin() + 4, a.end(), b.begin() + 4);
}

} // namespace

PuertaTeclado::Paso PuertaTeclado::tecla(const Crudo& evento, bool abierta, bool retiene) {
    if (enCamino_ && MismoEvento(evento, *enCamino_)) {
        enCamino_.reset();
        if (abierta && !pendiente_) {
            pendiente_ = true;
            return Paso::Entra;
        }
        // Still not settled: first in line again.
        esperan_.push_front(evento);
        return Paso::Espera;
    }
    const bool nadaAntes = !pendiente_ && !enCamino_ && esperan_.empty() && !retiene;
    if (nadaAntes && (abierta || EsBoton(evento))) {
        pendiente_ = true;
        return Paso::Entra;
    }
    esperan_.push_back(evento);
    return Paso::Espera;
}

std::optional<PuertaTeclado::Crudo> PuertaTeclado::siguiente(bool abierta, std::uint32_t ventana) {
    if (!abierta || pendiente_ || enCamino_ || esperan_.empty())
        return std::nullopt;
    Crudo evento = esperan_.front();
    esperan_.pop_front();
    evento[0] &= static_cast<std::uint8_t>(~kEnviado);
    if (ventana != 0 && !EsBoton(evento))
        std::memcpy(evento.data() + kVentana, &ventana, sizeof ventana);
    enCamino_ = evento;
    return evento;
}

std::uint32_t PuertaTeclado::Ventana(const Crudo& evento) {
    std::uint32_t ventana;
    std::memcpy(&ventana, evento.data() + kVentana, sizeof ventana);
    return ventana;
}

bool PuertaTeclado::EsBoton(const Crudo& evento) {
    const std::uint8_t clase = evento[0] & ~kEnviado;
    return clase == kBotonPulsado || clase == kBotonSoltado;
}
