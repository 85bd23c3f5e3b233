#pragma once

// The returns the tests of the model 303 file write: their amounts and taxpayer.

#include "forms/apoyo/impreso_construido.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"
#include "forms/engine/registro_datos.h"

#include <QList>
#include <gtest/gtest.h>

struct Importe303 {
    int hoja;
    int casilla;
    double valor;
};

// A carried-forward quarter with the simplified regime on both pages 02 (instalments [F] of 150
// and 60: [C] at [E] 15 %), and a refund month. Each base on the row of its rate (boxes 1 to 3
// are [07] to [09] at 21 %, 4 to 6 [04] to [06] at 10 %, 10 to 12 the surcharge [22] to [24] at
// 5,2 %): the file names a rate its row never had.
inline const QList<Importe303> kACompensar = {
    {1, 1, 1000}, {1, 2, 21}, {1, 3, 210}, {1, 43, 4000}, {1, 22, 840},
    {2, 10, 0}, {2, 25, 1000}, {2, 28, 15}, {3, 25, 400}, {3, 28, 15}};
inline const QList<Importe303> kADevolver = {
    {1, 4, 1000}, {1, 5, 10}, {1, 6, 100}, {1, 10, 200}, {1, 11, 5.2}, {1, 12, 10.4},
    {1, 43, 4000}, {1, 22, 840}, {4, 41, 0}};

inline RegistroMapa Contribuyente303(const char* ivaMensual, const char* ivaTrimestre4) {
    return {{QStringLiteral("Nif"), QStringLiteral("12345678Z")},
            {QStringLiteral("Nombre"), QStringLiteral("ÁNGEL")},
            {QStringLiteral("Apellido1"), QStringLiteral("MUÑOZ")},
            {QStringLiteral("Apellido2"), QStringLiteral("GIL")},
            {QStringLiteral("IvaMensual"), QString::fromUtf8(ivaMensual)},
            {QStringLiteral("IvaTrimestre4"), QString::fromUtf8(ivaTrimestre4)},
            {QStringLiteral("CuentaCorrienteTributaria"), QStringLiteral("No")},
            {QStringLiteral("BancoIBAN"), QString()},
            {QStringLiteral("BancoEntidad"), QString()},
            {QStringLiteral("BancoOficina"), QString()},
            {QStringLiteral("BancoDC"), QString()},
            {QStringLiteral("BancoCuenta"), QString()}};
}

// The 303 built by the forms compiler, loaded for the period, with the amounts typed in and
// recalculated.
inline void Cargar303(ImpresoCargado& impreso, const char* periodo, const QList<Importe303>& importes,
                      const RegistroMapa& contribuyente) {
    ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("303"), QString::fromUtf8(periodo),
                                        contribuyente));
    for (const Importe303& i : importes) impreso.campo(i.hoja, i.casilla).ValorNume = i.valor;
    ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
}
