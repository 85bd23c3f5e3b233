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

// Box numbers of the official boxes: [01] to [07] keep theirs, the rest are the program's own.
enum Casilla131 {
    k01 = 1,
    k02 = 2,
    k03 = 3,
    k04 = 4,
    k05 = 5,
    k06 = 6,
    k07 = 7,
    k08 = 50,
    k09 = 49,
    k10 = 8,
    k11 = 9,
    k12 = 44,
    k13 = 10,
    k14 = 11,
    k15 = 12,
    kIngresar = 13,
};

struct Valor {
    int casilla;
    double valor;
};

} // namespace

// The second quarter of 2016 of a taxpayer with business activities under modules, activities
// whose data cannot be set and a livestock activity, worked out by hand. Typed, as the import or
// the user would put them, the activity rows (art. 110.1 b) RIRPF: 4 % of the net yield with more
// than one employee, 3 % with one, 2 % with none):
//   1.ª epigraph 6731, yield 2,400.00 at 3 %;  2.ª 7212, 1,850.00 at 2 %;  3.ª 6441, 3,125.50 at 4
//   %; 4.ª and later: 6912 with 980.40 at 2 % (19.61) and 6591 with 500.00 at 3 % (15.00), together
//   1,480.40 with their amounts summed, 34.61, and their mean rate 2.3379 % (four decimals, as
//   the import keeps it), which the row does not use;
//   [02] 1,230.00 sales of the quarter of activities without data (form [02]);
//   [04] 4,560.00 livestock income of the quarter (form [04]);
//   [07]    45.60 withholdings borne in the quarter (form [07]);
//   [09]    50.00 minoration for a 2015 net yield of 10,500 (art. 110.3 c) RIRPF: over 10,000 up
//                 to 11,000, 50 euros);
//   [11]    20.10 a negative result of the first quarter (form [11]);
//   [12]    35.25 the habitual-residence deduction of the transitional regime (form [12]);
//   [14]    18.40 paid with an earlier return of the same quarter (form [14]).
// Worked out:
//   amounts 2,400.00 x 3 % = 72.00; 1,850.00 x 2 % = 37.00; 3,125.50 x 4 % = 125.02;
//   34.61 as typed; [01] = 72.00 + 37.00 + 125.02 + 34.61 = 268.63;
//   [03] = 2 % of 1,230.00 = 24.60 (art. 110.1 b) RIRPF, last paragraph);
//   [05] = 2 % of 4,560.00 = 91.20 (art. 110.1 c) RIRPF);
//   [06] = 268.63 + 24.60 + 91.20 = 384.43; [08] = 384.43 - 45.60 = 338.83;
//   [10] = 338.83 - 50.00 = 288.83; [13] = 288.83 - 20.10 - 35.25 = 233.48;
//   [15] = 233.48 - 18.40 = 215.08, the amount to pay.
// With withholdings of 500.00 in [07] and nothing in [11], [12] and [14]:
//   [08] = 384.43 - 500.00 = -115.57; [10] = [13] = [15] = -165.57, carried; nothing to pay.
TEST(Modelo131, LiquidacionDelSegundoTrimestre) {
    const QList<Valor> tecleados = {{28, 2400},    {29, 3},      {32, 1850},    {33, 2},
                                    {36, 3125.50}, {37, 4},      {40, 1480.40}, {41, 2.3379},
                                    {42, 34.61},   {k02, 1230},  {k04, 4560},   {k07, 45.60},
                                    {k09, 50},     {k11, 20.10}, {k12, 35.25},  {k14, 18.40}};
    const QList<Valor> negativos = {{k07, 500}, {k11, 0}, {k12, 0}, {k14, 0}};
    struct Caso {
        const char* nombre;
        QList<Valor> cambios;
        QList<Valor> esperados;
    };
    // Fourth row: 10,000.00 at 4 % and 5,000.00 at 3 %, 550.00, whose mean rate 3.6667 % would give
    // 550.01; [01] = 72.00 + 37.00 + 125.02 + 550.00 = 784.02.
    const QList<Valor> mezcla = {{40, 15000}, {41, 3.6667}, {42, 550}};
    const Caso casos[] = {
        {"a ingresar",
         {},
         {{30, 72},
          {34, 37},
          {38, 125.02},
          {42, 34.61},
          {k01, 268.63},
          {k03, 24.60},
          {k05, 91.20},
          {k06, 384.43},
          {k08, 338.83},
          {k10, 288.83},
          {k13, 233.48},
          {k15, 215.08},
          {kIngresar, 215.08}}},
        {"cuarta fila de porcentajes distintos", mezcla, {{42, 550}, {k01, 784.02}}},
        {"negativo",
         negativos,
         {{k01, 268.63},
          {k06, 384.43},
          {k08, -115.57},
          {k10, -165.57},
          {k13, -165.57},
          {k15, -165.57},
          {kIngresar, 0}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        SinErrores sinErrores;
        RegistroMapa contribuyente{{QStringLiteral("Nif"), QStringLiteral("12345678Z")},
                                   {QStringLiteral("Nombre"), QStringLiteral("ANA")},
                                   {QStringLiteral("Apellido1"), QStringLiteral("PEREZ")},
                                   {QStringLiteral("Apellido2"), QStringLiteral("GIL")},
                                   {QStringLiteral("BancoIBAN"), QString()},
                                   {QStringLiteral("BancoEntidad"), QString()},
                                   {QStringLiteral("BancoOficina"), QString()},
                                   {QStringLiteral("BancoDC"), QString()},
                                   {QStringLiteral("BancoCuenta"), QString()}};
        // Loaded from the forms database the build compiled, as the form window loads it.
        ImpresoCargado impreso;
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("131"), QStringLiteral("2"), contribuyente));
        ASSERT_EQ(impreso.numeroHojas(), 1);
        for (const Valor& v : tecleados)
            impreso.campo(1, v.casilla).ValorNume = v.valor;
        for (const Valor& v : c.cambios)
            impreso.campo(1, v.casilla).ValorNume = v.valor;
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));

        for (const Valor& v : c.esperados)
            EXPECT_DOUBLE_EQ(impreso.campo(1, v.casilla).ValorNume, v.valor)
                << "casilla " << v.casilla;
        EXPECT_EQ(impreso.campo(1, 52).ValorAlfa, QStringLiteral("PEREZ GIL, ANA"));
        EXPECT_DOUBLE_EQ(impreso.campo(1, 54).ValorNume, 2);
    }
}
