#include "platform/ui/espera_ventana.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Estado = EsperaVentana::Estado;

namespace {

struct Mirada {
    std::int64_t ms;
    bool asentada;
    Estado esperado;
    bool expuesta = true;
};

// Looks every paso ms while no window is settled, veces of them, all answered Espera.
void Esperar(std::vector<Mirada>& miradas, std::int64_t& t, std::int64_t paso, int veces,
             bool expuesta = true) {
    for (int i = 0; i < veces; ++i)
        miradas.push_back({t += paso, false, Estado::Espera, expuesta});
}

} // namespace

// The wait for a window, one look a row. Only steps of up to 50 ms count, so a program that runs
// late (a busy machine, whose window manager is slow too) waits on where an idle one gives up
// after 3 s; the activation is asked for once, after 500 ms; a settled window ends the wait, and
// the next one counts from nothing. While the window awaited is not on the screen yet (the window
// manager has not put it there) nothing is counted, however idle the program.
TEST(EsperaVentana, CuentaSoloElTiempoOcioso) {
    std::vector<Mirada> m;
    std::int64_t t = 0;
    m.push_back({t, true, Estado::Asentada});
    m.push_back({t += 10, false, Estado::Espera});        // the wait begins
    m.push_back({t += 5000, false, Estado::Espera});      // five seconds late: 50 ms counted
    Esperar(m, t, 25, 17);                                 // 475
    m.push_back({t += 25, false, Estado::PedirActivacion}); // 500
    Esperar(m, t, 25, 1);                                  // asked for once only
    Esperar(m, t, 2000, 30);                               // a minute, busy: 2025 counted
    Esperar(m, t, 25, 38);                                 // 2975
    m.push_back({t += 25, false, Estado::Vencida});
    m.push_back({t += 25, false, Estado::Vencida});
    m.push_back({t += 5, true, Estado::Asentada});
    m.push_back({t += 5, false, Estado::Espera});
    Esperar(m, t, 25, 19);
    m.push_back({t += 25, false, Estado::PedirActivacion});
    m.push_back({t += 5, true, Estado::Asentada});
    m.push_back({t += 5, false, Estado::Espera, false});
    Esperar(m, t, 25, 400, false);                         // ten idle seconds off the screen
    Esperar(m, t, 25, 19);                                 // on it: 475
    m.push_back({t += 25, false, Estado::PedirActivacion});
    Esperar(m, t, 25, 99);                                 // 2975
    m.push_back({t += 25, false, Estado::Vencida});

    EsperaVentana espera;
    for (std::size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE("mirada " + std::to_string(i) + " a " + std::to_string(m[i].ms) + " ms");
        EXPECT_EQ(espera.mirar(m[i].ms, m[i].asentada, m[i].expuesta), m[i].esperado);
    }
}
