#include "platform/ui/puerta_teclado.h"

#include <algorithm>
#include <cstring>

namespace {

// The display marks an event sent by a client in the top bit of its type, and numbers every event
// it delivers (bytes 2 and 3): the rest is what was sent.
constexpr std::uint8_t kEnviado = 0x80;
// Where a key or button event names the window it was delivered to.
constexpr std::size_t kVentana = 12;
constexpr std::size_t kRaiz = 8;
constexpr std::uint8_t kBotonPulsado = 4;
constexpr std::uint8_t kBotonSoltado = 5;

bool MismoEvento(const PuertaTeclado::Crudo& a, const PuertaTeclado::Crudo& b) {
    return (a[0] & ~kEnviado) == (b[0] & ~kEnviado) && a[1] == b[1] &&
           std::equal(a.begin() + 4, a.end(), b.begin() + 4);
}

// The two copies of one click: the same button going the same way at the same moment in the same
// window (the rest may differ: the device's copy says less of the pointer's state).
bool MismaPulsacion(const PuertaTeclado::Crudo& a, const PuertaTeclado::Crudo& b) {
    return (a[0] & ~kEnviado) == (b[0] & ~kEnviado) && a[1] == b[1] &&
           std::equal(a.begin() + 4, a.begin() + 8, b.begin() + 4) &&
           PuertaTeclado::Ventana(a) == PuertaTeclado::Ventana(b);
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
        esperan_.push_front({evento, false});
        return Paso::Espera;
    }
    if (EsBoton(evento)) {
        const auto sitio = std::find_if(esperan_.begin(), esperan_.end(), [&](const Esperando& e) {
            return e.anunciada && MismaPulsacion(e.evento, evento);
        });
        if (sitio != esperan_.end()) {
            // The pointer's copy of a click announced: in its place, first in line or behind
            // what came before it.
            if (sitio == esperan_.begin() && !pendiente_ && !enCamino_ && !retiene) {
                esperan_.pop_front();
                pendiente_ = true;
                return Paso::Entra;
            }
            *sitio = {evento, false};
            return Paso::Espera;
        }
    }
    const bool nadaAntes = !pendiente_ && !enCamino_ && esperan_.empty() && !retiene;
    if (nadaAntes && (abierta || EsBoton(evento))) {
        pendiente_ = true;
        return Paso::Entra;
    }
    esperan_.push_back({evento, false});
    return Paso::Espera;
}

void PuertaTeclado::anunciada(const Crudo& evento) {
    esperan_.push_back({evento, true});
}

void PuertaTeclado::sinCopia() {
    if (aguardaCopia())
        esperan_.pop_front();
}

std::optional<PuertaTeclado::Crudo> PuertaTeclado::siguiente(bool abierta, std::uint32_t ventana) {
    if (!abierta || pendiente_ || enCamino_ || esperan_.empty() || aguardaCopia())
        return std::nullopt;
    Crudo evento = esperan_.front().evento;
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

std::uint32_t PuertaTeclado::Raiz(const Crudo& evento) {
    std::uint32_t raiz;
    std::memcpy(&raiz, evento.data() + kRaiz, sizeof raiz);
    return raiz;
}

bool PuertaTeclado::EsBoton(const Crudo& evento) {
    const std::uint8_t clase = evento[0] & ~kEnviado;
    return clase == kBotonPulsado || clase == kBotonSoltado;
}
