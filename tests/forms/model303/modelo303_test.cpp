#include "core/tratar_error.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/impreso_almacenado.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/sql/traductor_sql.h"
#include "platform/ui/dialogos_guion.h"

#include "apoyo/apoyo.h"
#include "forms/apoyo/impreso_construido.h"
#include "core/globales.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct Importe303 {
    int hoja;
    int casilla;
    double valor;
};

} // namespace

// The totals, the deductible and the result of the 2016 return from the amounts the import puts
// in, worked out by hand: output VAT [27], deductible [45], general result [46], the simplified
// regime's result [58], the sum [64], the part of the State [66] at 100 %, the result [69] less
// the amount carried from earlier periods [67], and where a negative result goes: to compensate
// (quarters 1 to 3, or the last period with IvaTrimestre4 "C") or to return.
TEST(Modelo303, TotalesYResultadoDe2016) {
    // Output VAT at 21, 10 and 4 %, surcharges at 5.2, 1.4 and 0.5 %, intra-community and other
    // reverse-charge quotas, credit notes; every kind of deductible VAT with a rectification; an
    // instalment of the simplified regime ([C] 3000 at [E] 5 %) and its intra-community purchases.
    // Each term of [27] and [45] has an amount of its own, so that a term left out or taken twice
    // changes the total.
    const QList<Importe303> general = {
        {1, 1, 10000}, {1, 3, 2100}, {1, 4, 2000}, {1, 6, 200}, {1, 7, 500},   {1, 9, 20},
        {1, 10, 1000}, {1, 12, 52},  {1, 13, 500}, {1, 15, 7},  {1, 16, 500}, {1, 18, 2.5},
        {1, 20, 84},   {1, 30, 126}, {1, 33, -300}, {1, 34, -63}, {1, 35, -40}, {1, 36, -5.2},
        {1, 43, 5000}, {1, 22, 1050}, {1, 57, 1000}, {1, 23, 210}, {1, 24, 315}, {1, 25, 105},
        {1, 26, 168},  {1, 38, 42.5}, {1, 40, -100}, {1, 41, -21}, {1, 39, 12},  {1, 42, -8.4},
        {1, 52, 3.3},  {2, 25, 3000}, {2, 28, 5},    {3, 82, 30},  {4, 12, 200}};
    // More deductible than output VAT.
    const QList<Importe303> aDevolver = {{1, 1, 1000}, {1, 3, 210}, {1, 43, 4000}, {1, 22, 840}};
    struct Caso {
        const char* nombre;
        const char* periodo;
        const char* ivaMensual;
        const char* ivaTrimestre4;
        QList<Importe303> importes;
        double devengado, deducir, resultadoGeneral, simplificado, atribuible, resultado;
        double compensar, devolver;
    };
    const Caso casos[] = {
        // [27] = [03] 20 + [06] 200 + [09] 2100 + [11] 84 + [13] 126 + [15] -63 + [18] 2.50 +
        //        [21] 7 + [24] 52 + [26] -5.20 = 2523.30;
        // [45] = [29] 1050 + [31] 210 + [33] 315 + [35] 105 + [37] 168 + [39] 42.50 + [41] -21 +
        //        [42] 12 + [43] -8.40 + [44] 3.30 = 1876.40; [46] = 2523.30 - 1876.40 = 646.90;
        // [F] = 3000 x 5 / 100 = 150, [47] 150 + [51] 30 = [58] 180; [64] 646.90 + 180 = 826.90;
        // [71] = 826.90 - [67] 200 = 626.90.
        {"trimestre 1", "1", "No", "C", general, 2523.3, 1876.4, 646.9, 180, 826.9, 626.9, 0, 0},
        {"mes 01", "01", "Sí", "C", general, 2523.3, 1876.4, 646.9, 180, 826.9, 626.9, 0, 0},
        {"trimestre 2, negativo", "2", "No", "D", aDevolver, 210, 840, -630, 0, -630, -630, 630, 0},
        {"trimestre 4, devolución", "4", "No", "D", aDevolver, 210, 840, -630, 0, -630, -630, 0, 630},
        {"trimestre 4, compensación", "4", "No", "C", aDevolver, 210, 840, -630, 0, -630, -630, 630, 0},
        {"mes 05, devolución", "05", "Sí", "D", aDevolver, 210, 840, -630, 0, -630, -630, 0, 630},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        SinErrores sinErrores;
        RegistroMapa contribuyente{{QStringLiteral("Nif"), QStringLiteral("12345678Z")},
                                   {QStringLiteral("Nombre"), QStringLiteral("ANA")},
                                   {QStringLiteral("Apellido1"), QStringLiteral("PEREZ")},
                                   {QStringLiteral("Apellido2"), QStringLiteral("GIL")},
                                   {QStringLiteral("IvaMensual"), QString::fromUtf8(c.ivaMensual)},
                                   {QStringLiteral("IvaTrimestre4"), QString::fromUtf8(c.ivaTrimestre4)},
                                   {QStringLiteral("BancoIBAN"), QString()},
                                   {QStringLiteral("BancoEntidad"), QString()},
                                   {QStringLiteral("BancoOficina"), QString()},
                                   {QStringLiteral("BancoDC"), QString()},
                                   {QStringLiteral("BancoCuenta"), QString()}};
        // Loaded from the forms database the build compiled, as the form window loads it.
        ImpresoCargado impreso;
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("303"), QString::fromUtf8(c.periodo), contribuyente));
        ASSERT_EQ(impreso.numeroHojas(), 4);
        for (const Importe303& i : c.importes)
            impreso.campo(i.hoja, i.casilla).ValorNume = i.valor;
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));

        EXPECT_DOUBLE_EQ(impreso.campo(1, 21).ValorNume, c.devengado);          // [27]
        EXPECT_DOUBLE_EQ(impreso.campo(1, 27).ValorNume, c.deducir);            // [45]
        EXPECT_DOUBLE_EQ(impreso.campo(1, 28).ValorNume, c.resultadoGeneral);   // [46]
        EXPECT_DOUBLE_EQ(impreso.campo(3, 89).ValorNume, c.simplificado);       // [58]
        EXPECT_DOUBLE_EQ(impreso.campo(4, 10).ValorNume, 100);                  // [65]
        EXPECT_DOUBLE_EQ(impreso.campo(4, 11).ValorNume, c.atribuible);         // [66]
        EXPECT_DOUBLE_EQ(impreso.campo(4, 34).ValorNume, c.resultado);          // [71]
        EXPECT_DOUBLE_EQ(impreso.campo(4, 33).ValorNume, c.compensar);
        EXPECT_DOUBLE_EQ(impreso.campo(4, 36).ValorNume, c.devolver);
        // The period marks and the period the file is written with.
        const bool mensual = QString::fromUtf8(c.ivaMensual) == u"Sí";
        EXPECT_EQ(impreso.campo(1, 65).ValorAlfa, mensual ? QStringLiteral("X") : QString());
        EXPECT_EQ(impreso.campo(1, 66).ValorAlfa, mensual ? QString() : QStringLiteral("X"));
        EXPECT_EQ(impreso.campo(1, 70).ValorAlfa, QString::fromUtf8(c.periodo));
        EXPECT_EQ(impreso.campo(1, 68).ValorAlfa, QStringLiteral("PEREZ GIL, ANA"));
        // Exclusively in the simplified regime: "3" (only the general regime) until answered.
        EXPECT_EQ(impreso.campo(1, 73).ValorAlfa, QStringLiteral("3"));
        // The rates of 2016 stand in their boxes from the start: [02], [05], [08] and the
        // surcharges [17], [20], [23].
        const std::pair<int, double> tipos[] = {{8, 4},   {5, 10},  {2, 21},
                                                {17, 0.5}, {14, 1.4}, {11, 5.2}};
        for (const auto& [casilla, tipo] : tipos)
            EXPECT_DOUBLE_EQ(impreso.campo(1, casilla).ValorNume, tipo) << casilla;
    }
}

// The results of the simplified regime from what is typed into pages 2 and 3, by period. The
// instalments [A] and [F] of quarters 1 to 3, the result [I] of the fourth quarter, the yearly
// derived quota [M], and [47], [50] and [54], worked out by hand from the agency's instructions:
//   [A] = accrued quota x quarterly % / 100; [F] = ([C] - [D]) x [Z] x [E] / 100, [Z] only when
//   there is one; [I] = ([C] - [D] - [G]) x [H], [H] only when there is one; [M] = the greater of
//   [I] and [L] + [K]; [47] = the [A] and [F]; [48] = the [B] and [M]; [50] = [48] - [49];
//   [54] = [47] or [50] + [51] + [52] + [53].
// Every box is typed in every period, and [F] and [M] of activity 1 come as an import leaves them
// (a number marked "F"): the definitions compute over them, since only percentage defaults keep
// a marked number.
TEST(Modelo303, ResultadosDelRegimenSimplificadoPorPeriodo) {
    const QList<Importe303> importes = {
        // Page 2. Agricultural 1 and 2: accrued quota and quarterly %.
        {2, 5, 1234.56}, {2, 6, 12}, {2, 43, 800}, {2, 44, 2}, {2, 9, 75},
        // Business 1: [C] [D] [Z] [E], [G] [H] [J] [K] [L]; [F] and [M] as imported.
        {2, 25, 5000}, {2, 26, 200}, {2, 27, 1.25}, {2, 28, 4}, {2, 30, 1500}, {2, 31, 1.35},
        {2, 33, 20}, {2, 34, 100}, {2, 35, 1100}, {2, 29, 999}, {2, 36, 777},
        // Business 2, without seasonal indexes, with refunds of other States [K].
        {2, 63, 3000.4}, {2, 64, 0}, {2, 65, 0}, {2, 66, 15}, {2, 68, 2500}, {2, 69, 0}, {2, 72, 150},
        {2, 73, 400},
        // Page 3: activities 3 and 4.
        {3, 5, 500}, {3, 6, 10}, {3, 43, 250}, {3, 44, 4},
        {3, 25, 2000}, {3, 28, 5}, {3, 30, 500}, {3, 35, 300},
        {3, 63, 1000}, {3, 64, 100}, {3, 65, 1.5}, {3, 66, 2}, {3, 68, 300}, {3, 69, 1.5}, {3, 73, 850},
        // [49] instalments paid, [51] [52] [53].
        {3, 80, 1000}, {3, 82, 30}, {3, 83, 20}, {3, 84, 10}};
    struct Resultados {
        double a[4], f[4], i[4], m[4]; // page 2 activities 1 and 2, page 3 activities 3 and 4
        double s47, s48, s50, s54;
    };
    // Quarters 1 to 3:
    //   [A] 1234.56 x 12% = 148.1472 -> 148.15; 800 x 2% = 16; 500 x 10% = 50; 250 x 4% = 10.
    //   [F] (5000 - 200) x 1.25 x 4% = 240; 3000.40 x 15% = 450.06; 2000 x 5% = 100;
    //       (1000 - 100) x 1.5 x 2% = 27.
    //   [I] 0, so [M] = [L] + [K]: 1100 + 100, 400 + 150, 300, 850.
    //   [47] 148.15 + 16 + 50 + 10 + 240 + 450.06 + 100 + 27 = 1041.21; [48] 75 + 2900 = 2975;
    //   [50] 0; [54] 1041.21 + 30 + 20 + 10 = 1101.21.
    const Resultados trimestral = {{148.15, 16, 50, 10}, {240, 450.06, 100, 27}, {0, 0, 0, 0},
                                   {1200, 550, 300, 850}, 1041.21, 2975, 0, 1101.21};
    // Fourth quarter and December:
    //   [A] and [F] 0.
    //   [I] (5000 - 200 - 1500) x 1.35 = 4455; 3000.40 - 2500 = 500.40; 2000 - 500 = 1500;
    //       (1000 - 100 - 300) x 1.5 = 900.
    //   [M] max(4455, 1100 + 100) = 4455; max(500.40, 400 + 150) = 550; max(1500, 300) = 1500;
    //       max(900, 850) = 900 (the second activity's [K] lifts its minimum above its result).
    //   [47] 0; [48] 75 + 4455 + 550 + 1500 + 900 = 7480; [50] 7480 - 1000 = 6480;
    //   [54] 6480 + 60 = 6540.
    const Resultados anual = {{0, 0, 0, 0}, {0, 0, 0, 0}, {4455, 500.4, 1500, 900},
                              {4455, 550, 1500, 900}, 0, 7480, 6480, 6540};
    struct Caso {
        const char* periodo;
        const char* ivaMensual;
        const Resultados& esperado;
    };
    // The last period of the year is the fourth quarter or December; October counts with the
    // first three quarters.
    const Caso casos[] = {{"1", "No", trimestral}, {"2", "No", trimestral}, {"3", "No", trimestral},
                          {"4", "No", anual},      {"05", "Sí", trimestral}, {"10", "Sí", trimestral},
                          {"12", "Sí", anual}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.periodo);
        SinErrores sinErrores;
        const RegistroMapa contribuyente = ContribuyentePrueba(QString::fromUtf8(c.ivaMensual) == u"Sí");
        ImpresoCargado impreso;
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("303"), QString::fromUtf8(c.periodo),
                                            contribuyente));
        for (const Importe303& i : importes) {
            impreso.campo(i.hoja, i.casilla).ValorNume = i.valor;
            if (i.hoja == 2 && (i.casilla == 29 || i.casilla == 36))
                impreso.campo(i.hoja, i.casilla).ValorAlfa = QStringLiteral("F");
        }
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));

        const Resultados& e = c.esperado;
        const std::pair<int, int> actividades[] = {{2, 0}, {2, 38}, {3, 0}, {3, 38}};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k + 1);
            const auto [hoja, d] = actividades[k];
            EXPECT_DOUBLE_EQ(impreso.campo(hoja, 7 + d).ValorNume, e.a[k]);  // [A]
            EXPECT_DOUBLE_EQ(impreso.campo(hoja, 29 + d).ValorNume, e.f[k]); // [F]
            EXPECT_DOUBLE_EQ(impreso.campo(hoja, 32 + d).ValorNume, e.i[k]); // [I]
            EXPECT_DOUBLE_EQ(impreso.campo(hoja, 36 + d).ValorNume, e.m[k]); // [M]
        }
        EXPECT_DOUBLE_EQ(impreso.campo(3, 78).ValorNume, e.s47);
        EXPECT_DOUBLE_EQ(impreso.campo(3, 79).ValorNume, e.s48);
        EXPECT_DOUBLE_EQ(impreso.campo(3, 81).ValorNume, e.s50);
        EXPECT_DOUBLE_EQ(impreso.campo(3, 85).ValorNume, e.s54);
    }
}
