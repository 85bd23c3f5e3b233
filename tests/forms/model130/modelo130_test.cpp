#include "core/tratar_error.h"
#include "forms/engine/impreso_almacenado.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"
#include "forms/engine/registro_datos.h"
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

// Box numbers of the official boxes: [01] to [12] keep theirs, the rest are the program's own.
enum Casilla130 {
    k01 = 1,
    k02 = 2,
    k03 = 3,
    k04 = 4,
    k05 = 5,
    k06 = 6,
    k07 = 7,
    k08 = 8,
    k09 = 9,
    k10 = 10,
    k11 = 11,
    k12 = 12,
    k13 = 35,
    k14 = 31,
    k15 = 32,
    k16 = 36,
    k17 = 33,
    k18 = 14,
    k19 = 15,
    kIngresar = 13,
};

struct Valor {
    int casilla;
    double valor;
};

} // namespace

// The second quarter of 2016 of a professional with a livestock activity, worked out by hand.
// Typed, as the import or the user would put them:
//   [01] 14,000.00 income from 1 January to 30 June (design [01]);
//   [02]  5,432.10 deductible expenses of the same months (design [02]);
//   [05]    640.00 the positive [07] of the first quarter (design [05]);
//   [06]    250.30 withholdings borne from 1 January (design [06]);
//   [08]  1,500.00 livestock income of the quarter (design [08]);
//   [10]     12.60 withholdings on it (design [10]);
//   [13]     75.00 minoration for a 2015 net yield of 9,500 (art. 110.3 c) RIRPF: over 9,000 up to
//                  10,000, 75 euros);
//   [15]     60.15 a negative result of the first quarter (design [15]);
//   [16]    171.36 the habitual-residence deduction of the transitional regime (design [16]);
//   [18]    100.00 paid with an earlier return of the same quarter (design [18]).
// Worked out:
//   [03] = 14,000.00 - 5,432.10 = 8,567.90 (design [03]);
//   [04] = 20 % of 8,567.90 = 1,713.58 (art. 110.1 a) RIRPF);
//   [07] = 1,713.58 - 640.00 - 250.30 = 823.28 (design [07]);
//   [09] = 2 % of 1,500.00 = 30.00 (art. 110.1 c) RIRPF);
//   [11] = 30.00 - 12.60 = 17.40; [12] = 823.28 + 17.40 = 840.68;
//   [14] = 840.68 - 75.00 = 765.68; [17] = 765.68 - 60.15 - 171.36 = 534.17;
//   [19] = [17] - [18] = 534.17 - 100.00 = 434.17 (design [19]), the amount to pay.
// With withholdings of 2,000.00 in [06] and nothing in [15], [16] and [18]:
//   [07] = 1,713.58 - 640.00 - 2,000.00 = -926.42; [12] = -926.42 + 17.40 < 0, so 0;
//   [14] = [17] = [19] = -75.00, carried to the next quarter; nothing to pay.
TEST(Modelo130, LiquidacionDelSegundoTrimestre) {
    const QList<Valor> tecleados = {{k01, 14000},  {k02, 5432.10}, {k05, 640}, {k06, 250.30},
                                    {k08, 1500},   {k10, 12.60},   {k13, 75},  {k15, 60.15},
                                    {k16, 171.36}, {k18, 100}};
    const QList<Valor> negativos = {{k06, 2000}, {k15, 0}, {k16, 0}, {k18, 0}};
    struct Caso {
        const char* nombre;
        QList<Valor> cambios;
        int ceutaMelilla;
        QList<Valor> esperados;
    };
    const Caso casos[] = {
        {"a ingresar",
         {},
         0,
         {{k03, 8567.90},
          {k04, 1713.58},
          {k07, 823.28},
          {k09, 30},
          {k11, 17.40},
          {k12, 840.68},
          {k14, 765.68},
          {k17, 534.17},
          {k19, 434.17},
          {kIngresar, 434.17}}},
        {"negativo",
         negativos,
         0,
         {{k03, 8567.90},
          {k04, 1713.58},
          {k07, -926.42},
          {k11, 17.40},
          {k12, 0},
          {k14, -75},
          {k17, -75},
          {k19, -75},
          {kIngresar, 0}}},
        // An activity in Ceuta: the import's reduced [04] stays, and everything after it follows.
        {"Ceuta y Melilla",
         {{k04, 856.79}},
         1,
         {{k04, 856.79},
          {k07, -33.51},
          {k12, 0},
          {k14, -75},
          {k17, -306.51},
          {k19, -406.51},
          {kIngresar, 0}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        SinErrores sinErrores;
        const RegistroMapa contribuyente = ContribuyentePrueba(false);
        // Loaded from the forms database the build compiled, as the form window loads it.
        ImpresoCargado impreso;
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("130"), QStringLiteral("2"), contribuyente));
        ASSERT_EQ(impreso.numeroHojas(), 1);
        for (const Valor& v : tecleados)
            impreso.campo(1, v.casilla).ValorNume = v.valor;
        for (const Valor& v : c.cambios)
            impreso.campo(1, v.casilla).ValorNume = v.valor;
        impreso.ActividadCeutaMelilla = c.ceutaMelilla;
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));

        for (const Valor& v : c.esperados)
            EXPECT_DOUBLE_EQ(impreso.campo(1, v.casilla).ValorNume, v.valor)
                << "casilla " << v.casilla;
        // What the telematic file reads besides the amounts.
        EXPECT_EQ(impreso.campo(1, 40).ValorAlfa, QStringLiteral("12345678Z"));
        EXPECT_EQ(impreso.campo(1, 41).ValorAlfa, QStringLiteral("PEREZ GIL, ANA"));
        EXPECT_EQ(impreso.campo(1, 42).ValorAlfa, QStringLiteral("2016"));
        EXPECT_DOUBLE_EQ(impreso.campo(1, 43).ValorNume, 2);
        EXPECT_EQ(impreso.campo(1, 23).ValorAlfa, QStringLiteral("ES9121000418450200051332"));
    }
}
