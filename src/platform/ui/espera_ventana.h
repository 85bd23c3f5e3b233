#pragma once

#include <cstdint>

// How long keys typed ahead have waited for a window of the program to be made active.
//
// Held keys go on to where the program would send them only when the display never activates a
// window. A window manager is slow when the machine is busy, and so is the program: a gap between
// two looks longer than the program's own polling counts only as one polling step, so the wait
// runs out on an idle program only. Halfway through, the program asks for the activation itself.
// Nor does a window that the display has not put on the screen yet count as not activated: the
// window manager has not dealt with it at all, which on a busy machine can take long.
class EsperaVentana {
public:
    static constexpr std::int64_t kPlazoMs = 3000;
    static constexpr std::int64_t kPedirMs = 500;
    // The longest step that counts: twice the interval at which waiting keys look again.
    static constexpr std::int64_t kTramoMs = 50;

    enum class Estado { Asentada, Espera, PedirActivacion, Vencida };

    // A look at ms (a monotonic clock): asentada says whether a window is settled now, expuesta
    // whether the window awaited is on the screen (time without it is not counted).
    // PedirActivacion is answered once in a wait.
    Estado mirar(std::int64_t ms, bool asentada, bool expuesta = true);

private:
    bool esperando_ = false;
    bool pedida_ = false;
    std::int64_t ultima_ = 0;
    std::int64_t contada_ = 0;
};
