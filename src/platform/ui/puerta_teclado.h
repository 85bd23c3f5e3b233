#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

// The order in which the display's key and button events are let into the program, one at a time.
//
// A key that the display delivers while a modal window opens (the window manager has not made it
// active yet) or while one closes goes to a window that is blocked or hidden, and Qt drops it;
// one read in the same batch as the key or click that opens a window is dropped as well, since
// the window opens before it is handled. So a key is let in only when the program has dealt with
// the event let in before it and the window that takes keys is settled; the others wait here, in
// order, and are sent back to the program's own window one at a time once it is, so that each
// arrives where it would have gone at a person's pace. A click takes its turn among them: it goes
// in at once only when nothing is before it. Logic only: the display's side is teclado_x11.cpp.
//
// The display delivers a click twice: as the device's own event, which the program does not act
// on, and as the pointer's, which it does. A window manager can hold the pointer's back (it
// freezes the pointer until it has looked at the click), and on a busy machine, or with the window
// manager stopped, for long: the keys typed after it were aimed at what the click opens, so the
// device's copy keeps the click's place in line, and nothing behind it goes in before the
// pointer's copy has arrived and gone in, or has been given up.
class PuertaTeclado {
public:
    // A key or button press or release as the display delivers it: the 32 bytes of the X event.
    using Crudo = std::array<std::uint8_t, 32>;

    enum class Paso { Entra, Espera };

    // A key or button event from the display; abierta: the window that takes keys is settled
    // (or has been waited for too long) and the program holds no key; retiene: it holds some.
    // An event sent back by siguiente() is recognised when it returns. A button with nothing
    // before it, here or held by the program, goes in even to no settled window: a click is how
    // a person makes one active.
    Paso tecla(const Crudo& evento, bool abierta, bool retiene = false);
    // The device's copy of a button event: the pointer's copy, when it comes, takes this place.
    void anunciada(const Crudo& evento);
    // The first in line is a click whose pointer's copy has not arrived yet.
    bool aguardaCopia() const { return !esperan_.empty() && esperan_.front().anunciada; }
    // That copy will not come (the window manager kept the click): the place is let go.
    void sinCopia();
    // The program has dealt with the event let in last.
    void atendida() { pendiente_ = false; }
    // The event to send back now, if one is waiting and nothing else is on its way: a key to the
    // X window ventana (0: the one it was typed in); a button to the window it was pressed in.
    std::optional<Crudo> siguiente(bool abierta, std::uint32_t ventana);
    // A key sent back that never returned (its window went away) is given up.
    void perdida() { enCamino_.reset(); }

    // The first event in line (only while one waits).
    const Crudo& primera() const { return esperan_.front().evento; }

    // The X window a key or button event is delivered to, and the root window of its screen.
    static std::uint32_t Ventana(const Crudo& evento);
    static std::uint32_t Raiz(const Crudo& evento);
    static bool EsBoton(const Crudo& evento);

    bool esperando() const { return !esperan_.empty(); }
    bool enCamino() const { return enCamino_.has_value(); }
    bool pendiente() const { return pendiente_; }

private:
    struct Esperando {
        Crudo evento;
        bool anunciada; // only the device's copy has arrived
    };
    std::deque<Esperando> esperan_;
    std::optional<Crudo> enCamino_;
    bool pendiente_ = false;
};
