#include "platform/ui/puerta_teclado.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Paso = PuertaTeclado::Paso;
using Crudo = PuertaTeclado::Crudo;

constexpr std::uint32_t kVentanaTecleada = 0x1200007;
constexpr std::uint32_t kVentanaActiva = 0x1400003;

// A key press (or a button press) as the display delivers it: its code, its time and the window it
// went to.
Crudo Tecla(std::uint8_t codigo, std::uint32_t tiempo = 1000, std::uint32_t ventana = kVentanaTecleada,
            std::uint8_t clase = 2) {
    Crudo c{};
    c[0] = clase; // 2: a key press; 4: a button press
    c[1] = codigo;
    std::memcpy(c.data() + 4, &tiempo, sizeof tiempo);
    std::memcpy(c.data() + 12, &ventana, sizeof ventana);
    return c;
}

// The same event as the display hands back one sent to it: marked as sent and numbered anew.
Crudo Devuelta(Crudo c) {
    c[0] |= 0x80;
    c[2] = 0x5a;
    c[3] = 0x01;
    return c;
}

Crudo Boton(std::uint8_t boton, std::uint32_t ventana = kVentanaTecleada) {
    return Tecla(boton, 1000, ventana, 4);
}

Crudo Suelta(std::uint8_t boton, std::uint32_t tiempo = 1000) {
    return Tecla(boton, tiempo, kVentanaTecleada, 5);
}

// The device's own copy of a click: the same button, moment and window, but it says less of the
// pointer's state (the buttons held) and comes under another number.
Crudo DelDispositivo(Crudo c) {
    c[2] = 0x33;
    c[28] = 0;
    c[29] = 0;
    return c;
}

std::string Enviada(PuertaTeclado& puerta) {
    const auto e = puerta.siguiente(true, kVentanaActiva);
    if (!e)
        return "-";
    const std::string clase = (*e)[0] == 4 ? "pulsa" : (*e)[0] == 5 ? "suelta" : "tecla";
    return clase + " " + std::to_string((*e)[1]) + " " +
           (PuertaTeclado::Ventana(*e) == kVentanaActiva ? "activa" : "tecleada");
}

} // namespace

// The gate run through typing, one step a row: a key typed ('t', with its code), a key sent back
// coming in again ('d'; 'o' for another client's key sent to the program), the program done with
// the last event let in ('a'), a click ('c', with its button; 'r' while the program holds keys;
// 'v' when it comes back), and the event to send back asked for ('s'), each with whether a
// window is settled. Keys go in, one at a time and in the order typed, only to a settled window;
// a click takes its turn among them and goes back to the window it was made in.
TEST(PuertaTeclado, UnaTeclaCadaVezYEnOrden) {
    struct Fila {
        char paso;
        std::uint8_t codigo; // the key typed or sent back; 0 where none
        bool abierta;
        const char* esperado; // "entra", "espera", or the code sent back ("-" for none)
    };
    const Fila filas[] = {
        // Typed while no window is settled, with nothing before it: it waits all the same.
        {'t', 9, false, "espera"},
        {'s', 0, false, "-"},
        {'s', 0, true, "9"},
        {'d', 9, true, "entra"},
        {'a', 0, true, ""},
        // Settled: the first key goes in; the next waits until the program has dealt with it.
        {'t', 10, true, "entra"},
        {'t', 11, true, "espera"},
        {'s', 0, true, "-"},
        {'a', 0, true, ""},
        // A window opens: not settled, so nothing is sent back and typing goes on waiting.
        {'s', 0, false, "-"},
        {'t', 12, false, "espera"},
        // Settled again: the first waiting key goes back, to the active window.
        {'s', 0, true, "11"},
        {'s', 0, true, "-"}, // one at a time
        {'t', 13, true, "espera"}, // typed while one is on its way: behind it
        // It comes back while another window opens: first in line again.
        {'d', 11, false, "espera"},
        {'s', 0, true, "11"},
        {'d', 11, true, "entra"},
        {'s', 0, true, "-"}, // not before the program is done with it
        {'a', 0, true, ""},
        {'s', 0, true, "12"},
        {'d', 12, true, "entra"},
        {'a', 0, true, ""},
        {'s', 0, true, "13"},
        {'d', 13, true, "entra"},
        {'a', 0, true, ""},
        // Nothing waits: a click goes in, even to no settled window (a click is how a person
        // makes one active), and the key typed right after it waits for the program.
        {'c', 1, false, "entra"},
        {'t', 14, true, "espera"},
        {'a', 0, true, ""},
        {'s', 0, true, "14"},
        // Another client's key (marked as sent, but not ours) is a key typed: it waits.
        {'o', 15, true, "espera"},
        {'d', 14, true, "entra"},
        {'a', 0, true, ""},
        {'s', 0, true, "15"},
        {'d', 15, true, "entra"},
        {'a', 0, true, ""},
        // Nothing waits here, but the program holds keys still: the click waits behind them.
        {'r', 1, false, "espera"},
        {'s', 0, true, "b1"},
        {'v', 1, true, "entra"},
        {'a', 0, true, ""},
        // Keys held while a window opens, and a click made meanwhile: the click waits behind them.
        {'t', 16, false, "espera"},
        {'c', 1, true, "espera"},
        {'t', 17, true, "espera"},
        {'s', 0, true, "16"},
        {'d', 16, true, "entra"},
        {'a', 0, true, ""},
        {'s', 0, true, "b1"},
        {'v', 1, false, "espera"}, // back while another window opens: first in line again
        {'s', 0, true, "b1"},
        {'v', 1, true, "entra"},
        {'s', 0, true, "-"},
        {'a', 0, true, ""},
        {'s', 0, true, "17"},
        {'d', 17, true, "entra"},
        {'a', 0, true, ""},
    };
    PuertaTeclado puerta;
    for (std::size_t i = 0; i < std::size(filas); ++i) {
        const Fila& f = filas[i];
        SCOPED_TRACE("paso " + std::to_string(i));
        switch (f.paso) {
        case 't':
            EXPECT_EQ(puerta.tecla(Tecla(f.codigo), f.abierta) == Paso::Entra ? "entra" : "espera",
                      std::string(f.esperado));
            break;
        case 'd':
        case 'o': {
            Crudo vuelta = Devuelta(Tecla(f.codigo, 1000, f.paso == 'o' ? kVentanaTecleada : kVentanaActiva));
            EXPECT_EQ(puerta.tecla(vuelta, f.abierta) == Paso::Entra ? "entra" : "espera",
                      std::string(f.esperado));
            break;
        }
        case 'a':
            puerta.atendida();
            break;
        case 'c':
        case 'r':
            EXPECT_EQ(puerta.tecla(Boton(f.codigo), f.abierta, f.paso == 'r') == Paso::Entra ? "entra"
                                                                                             : "espera",
                      std::string(f.esperado));
            break;
        case 'v':
            EXPECT_EQ(puerta.tecla(Devuelta(Boton(f.codigo)), f.abierta) == Paso::Entra ? "entra" : "espera",
                      std::string(f.esperado));
            break;
        case 's': {
            const auto enviada = puerta.siguiente(f.abierta, kVentanaActiva);
            if (!enviada) {
                EXPECT_STREQ(f.esperado, "-");
                break;
            }
            // A key goes back as a plain key press to the active window; a click as a plain
            // button press to the window it was made in; the rest as it was typed.
            const bool boton = f.esperado[0] == 'b';
            EXPECT_EQ(boton ? "b" + std::to_string((*enviada)[1]) : std::to_string((*enviada)[1]),
                      std::string(f.esperado));
            EXPECT_EQ((*enviada)[0], boton ? 4 : 2);
            EXPECT_EQ(PuertaTeclado::Ventana(*enviada), boton ? kVentanaTecleada : kVentanaActiva);
            break;
        }
        }
    }
    EXPECT_FALSE(puerta.esperando());
}

// The display delivers a click twice, the device's copy first; a window manager may hold the
// pointer's copy back for long. The device's copy keeps the click's place: what is typed after it
// waits for the pointer's copy, which goes in its place; a copy that never comes is given up.
TEST(PuertaTeclado, ElClicRetenidoGuardaSuSitio) {
    {
        SCOPED_TRACE("la copia del puntero llega tarde");
        PuertaTeclado puerta;
        puerta.tecla(Boton(3, kVentanaActiva), true); // a click before, the program busy with it
        puerta.anunciada(DelDispositivo(Boton(1)));
        puerta.anunciada(DelDispositivo(Suelta(1)));
        EXPECT_EQ(puerta.tecla(Tecla(20), true), Paso::Espera);
        puerta.atendida();
        EXPECT_TRUE(puerta.aguardaCopia());
        EXPECT_EQ(Enviada(puerta), "-"); // a window is settled, but the key waits for the click
        // Another click is not this one's copy: it waits behind.
        EXPECT_EQ(puerta.tecla(Suelta(1, 2000), true), Paso::Espera);
        // The pointer's press goes in at once, first in line; its release keeps the place.
        EXPECT_EQ(puerta.tecla(Boton(1), true), Paso::Entra);
        EXPECT_EQ(puerta.tecla(Suelta(1), true), Paso::Espera);
        EXPECT_FALSE(puerta.aguardaCopia());
        EXPECT_EQ(Enviada(puerta), "-"); // not before the program is done with the press
        puerta.atendida();
        EXPECT_EQ(Enviada(puerta), "suelta 1 tecleada");
        EXPECT_EQ(puerta.tecla(Devuelta(Suelta(1)), true), Paso::Entra);
        puerta.atendida();
        EXPECT_EQ(Enviada(puerta), "tecla 20 activa");
        EXPECT_EQ(puerta.tecla(Devuelta(Tecla(20, 1000, kVentanaActiva)), true), Paso::Entra);
        puerta.atendida();
        EXPECT_EQ(Enviada(puerta), "suelta 1 tecleada");
    }
    {
        SCOPED_TRACE("llega mientras la ventana se abre: espera en su sitio");
        PuertaTeclado puerta;
        puerta.anunciada(DelDispositivo(Boton(1)));
        EXPECT_EQ(puerta.tecla(Tecla(21), false), Paso::Espera);
        EXPECT_EQ(puerta.tecla(Boton(1), false, true), Paso::Espera); // the program holds keys
        EXPECT_EQ(Enviada(puerta), "pulsa 1 tecleada");
        EXPECT_EQ(puerta.tecla(Devuelta(Boton(1)), true), Paso::Entra);
        puerta.atendida();
        EXPECT_EQ(Enviada(puerta), "tecla 21 activa");
    }
    {
        SCOPED_TRACE("la copia no llega nunca");
        PuertaTeclado puerta;
        puerta.anunciada(DelDispositivo(Boton(1)));
        EXPECT_EQ(puerta.tecla(Tecla(22), true), Paso::Espera);
        EXPECT_EQ(Enviada(puerta), "-");
        puerta.sinCopia();
        EXPECT_FALSE(puerta.aguardaCopia());
        EXPECT_EQ(Enviada(puerta), "tecla 22 activa");
        puerta.sinCopia(); // nothing announced: the key on its way stays
        EXPECT_TRUE(puerta.enCamino());
    }
}
