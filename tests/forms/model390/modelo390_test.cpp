#include "forms/apoyo/impreso_construido.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"

#include <gtest/gtest.h>

namespace {

struct Valor {
    int hoja;
    int casilla;
    double valor;
};

} // namespace

// A year worked out by hand on the compiled form: the typed amounts as the import or the user
// puts them, then every total by the 2016 instructions' formulas (instr390.pdf).
TEST(Modelo390, TotalesSegunLasInstrucciones) {
    SinErrores sinErrores;
    const RegistroMapa contribuyente = ContribuyentePrueba(false);
    ImpresoCargado impreso;
    ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("390"), QStringLiteral("A"), contribuyente));
    const Valor tecleados[] = {
        // Page 2: [01]..[06] the ordinary regime, [21]/[22] an intra-community acquisition, [29]/[30]
        // a credit note, [601]/[602] the 5,2 % surcharge, [643]/[644] the cash criterion at 4 %.
        {2, 1, 1000}, {2, 2, 40}, {2, 3, 2000}, {2, 4, 200}, {2, 5, 10000}, {2, 6, 2100},
        {2, 15, 500}, {2, 16, 20}, {2, 23, -100}, {2, 24, -21}, {2, 44, 1000}, {2, 45, 52},
        {2, 100, 300}, {2, 101, 63},
        // Pages 3 and 4: current goods at 21 % [605]/[606], investment goods at 21 % [613]/[614],
        // intra-community current goods at 4 % [214]/[215], a rectification [62], a regularisation [63].
        {3, 34, 4000}, {3, 35, 840}, {3, 48, 1000}, {3, 49, 210}, {4, 38, 500}, {4, 39, 20},
        {4, 56, -10}, {4, 57, 5},
        // Page 5, activity 1: C 3000, D 1030, no seasonal index, G 20 %.
        {5, 17, 3000}, {5, 18, 1030}, {5, 21, 20},
        // Activity 2, seasonal: C 1000, D 900, E 1,25, G 20 %, H 10.
        {5, 40, 1000}, {5, 41, 900}, {5, 42, 1.25}, {5, 44, 20}, {5, 45, 10},
        // Agricultural activity 1: C 500, D 120; [76] 100, [80] 200, [81] -50.
        {5, 51, 500}, {5, 52, 120}, {5, 80, 100}, {5, 84, 200}, {5, 85, -50},
        // Page 6, activity 3: C 2000, D 500.
        {6, 17, 2000}, {6, 18, 500},
        // Page 7: [85] 449, [87] 60 %, [93] 269,40; volume [99], [653], [103], [100], [106], [107].
        {7, 3, 449}, {7, 5, 60}, {7, 11, 269.40}, {7, 18, 13000}, {7, 38, 300}, {7, 22, 1000},
        {7, 19, 5000}, {7, 25, 400}, {7, 26, 600},
        // Page 9, sector 1: two deductible quotas, a rectification and a regularisation.
        {9, 2, 100}, {9, 4, 50}, {9, 16, -10}, {9, 17, 5},
    };
    for (const Valor& v : tecleados) impreso.campo(v.hoja, v.casilla).ValorNume = v.valor;
    ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));

    struct Caso {
        const char* casilla;
        int hoja;
        int numero;
        double esperado;
    };
    const Caso casos[] = {
        {"[33] = 01+03+05+643+21+29", 2, 27, 1000 + 2000 + 10000 + 300 + 500 - 100},
        {"[34] = 02+04+06+644+22+30", 2, 28, 40 + 200 + 2100 + 63 + 20 - 21},
        {"[47] = 34+602", 2, 41, 2402 + 52},
        {"[48] = 605", 3, 8, 4000},
        {"[49] = 606", 3, 9, 840},
        {"[50] = 613", 3, 20, 1000},
        {"[51] = 614", 3, 21, 210},
        {"[56] = 214", 4, 12, 500},
        {"[57] = 215", 4, 13, 20},
        {"[64] = 49+51+57+62+63", 4, 80, 840 + 210 + 20 - 10 + 5},
        {"[65] = 47-64", 4, 81, 2454 - 1065},
        {"F1 = C-D", 5, 20, 1970},
        {"I1 = C x G", 5, 23, 600},
        {"J1 = F1, the greater", 5, 24, 1970},
        {"F2 = (C-D) x E", 5, 43, 125},
        {"I2 = C x G x E + H", 5, 46, 260},
        {"J2 = I2, the greater", 5, 47, 260},
        {"K1 = C-D", 5, 53, 380},
        {"J3", 6, 24, 1500},
        {"[74] = J1+J2+J3", 6, 78, 1970 + 260 + 1500},
        {"[75] = K1", 6, 79, 380},
        {"[79] = 74+75+76", 6, 83, 3730 + 380 + 100},
        {"[82] = 80+81", 6, 86, 150},
        {"[83] = 79-82", 6, 87, 4210 - 150},
        {"[84] = 65+83+658", 7, 1, 1389 + 4060},
        {"[86] = 84+659-85", 7, 4, 5449 - 449},
        {"[92] = 84 x 87 %", 7, 10, 3269.40},
        {"[94] = 92+659-93", 7, 12, 3000},
        {"[108] = 99+653+103+100-106-107", 7, 27, 13000 + 300 + 1000 + 5000 - 400 - 600},
        {"[155] = 140+142+153+154", 9, 18, 145},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.casilla);
        EXPECT_NEAR(impreso.campo(c.hoja, c.numero).ValorNume, c.esperado, 0.001);
    }
}
