#include "forms/apoyo/impreso_construido.h"

#include "forms/engine/recalculo.h"

#include <gtest/gtest.h>

namespace {

struct Valor {
    int casilla; // the program's box number on page 1
    double valor;
};

} // namespace

// A quarter worked out by hand. Every figure is typed into its official box; the withholdings are
// those the payer worked out in 2016:
//   I   work, in money: 2 employees, 9,000.00 paid, 1,035.00 withheld by the payroll
//       (arts. 80 to 86 of the regulation, Real Decreto 439/2007)                [01] [02] [03]
//       in kind: 1 employee, 600.00 valued, 66.00 paid on account                 [04] [05] [06]
//   II  professionals, in money: 3, 4,000.00 invoiced, 15 % = 600.00
//       (art. 101.5 a of Ley 35/2006 as in force in 2016)                         [07] [08] [09]
//       in kind: 1, 500.00 valued, 15 % = 75.00                                   [10] [11] [12]
//   III prizes in money: 1, 1,000.00, 19 % = 190.00 (art. 101.7 of Ley 35/2006)   [13] [14] [15]
//       in kind: 1, 300.00, 19 % = 57.00                                          [16] [17] [18]
//   IV  forestry gains in money: 2, 2,000.00, 19 % = 380.00                       [19] [20] [21]
//       in kind: 1, 100.00, 19 % = 19.00                                          [22] [23] [24]
//   V   image rights (art. 92.8 of Ley 35/2006): 1, 50.00, 19 % = 9.50            [25] [26] [27]
// [28] = [03]+[06]+[09]+[12]+[15]+[18]+[21]+[24]+[27]
//      = 1,035 + 66 + 600 + 75 + 190 + 57 + 380 + 19 + 9.50 = 2,431.50 (the design's box [28]).
// [30] = [28] - [29] (design box [30]); the amount to pay [I] is [30] when positive. A
// complementary return deducts what the earlier return of the same period paid, 2,000.00:
// [30] = 431.50. Each withholding term is distinct, so a term left out of [28] changes the total.
TEST(Modelo111, LiquidacionDeUnTrimestre) {
    SinErrores sinErrores;
    const QList<Valor> liquidacion = {{1, 2},  {2, 9000},  {3, 1035}, {4, 1},  {5, 600},  {6, 66},
                                      {7, 3},  {8, 4000},  {9, 600},  {10, 1}, {11, 500}, {12, 75},
                                      {13, 1}, {14, 1000}, {15, 190}, {16, 1}, {17, 300}, {18, 57},
                                      {19, 2}, {20, 2000}, {21, 380}, {41, 1}, {42, 100}, {43, 19},
                                      {44, 1}, {45, 50},   {46, 9.5}};
    struct Caso {
        const char* nombre;
        double anteriores; // [29]
        double suma, resultado, ingreso;
        const char* negativa;
    };
    const Caso casos[] = {
        {"primera autoliquidación", 0, 2431.50, 2431.50, 2431.50, " "},
        {"complementaria", 2000, 2431.50, 431.50, 431.50, " "},
        {"complementaria de más", 3000, 2431.50, -568.50, 0, " "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const RegistroMapa contribuyente = ContribuyentePrueba(false);
        ImpresoCargado impreso;
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("110"), QStringLiteral("2"),
                                            contribuyente));
        ASSERT_EQ(impreso.numeroHojas(), 1);
        for (const Valor& v : liquidacion)
            impreso.campo(1, v.casilla).ValorNume = v.valor;
        impreso.campo(1, 23).ValorNume = c.anteriores;
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
        EXPECT_DOUBLE_EQ(impreso.campo(1, 22).ValorNume, c.suma);      // [28]
        EXPECT_DOUBLE_EQ(impreso.campo(1, 24).ValorNume, c.resultado); // [30]
        EXPECT_DOUBLE_EQ(impreso.campo(1, 25).ValorNume, c.ingreso);   // [I]
        EXPECT_EQ(impreso.campo(1, 57).ValorAlfa, QString::fromUtf8(c.negativa));
    }
}

// What the import from the books leaves in the form: its sums 1 to 25 (employees in 1 to 3,
// professionals in 7 to 9, zeros elsewhere, the total and result boxes included), the bank account
// and the signature. The recalculation that follows the import works the total and the result out
// over those zeros; the identification and the period come from the taxpayer and the period.
TEST(Modelo111, LoQueDejaLaImportacion) {
    struct Caso {
        const char* periodo;
        bool mensual;
        const char* periodo1;
        const char* periodo2;
    };
    const Caso casos[] = {{"4", false, "4", "T"}, {"05", true, "0", "5"}, {"11", true, "1", "1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.periodo);
        SinErrores sinErrores;
        const RegistroMapa contribuyente = ContribuyentePrueba(c.mensual);
        ImpresoCargado impreso;
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("110"),
                                            QString::fromUtf8(c.periodo), contribuyente));
        // The default of the signature's place before the import writes over it.
        EXPECT_EQ(impreso.campo(1, 37).ValorAlfa, QStringLiteral("SORIA"));
        for (int k = 1; k <= 25; ++k)
            impreso.campo(1, k).ValorNume = 0;
        impreso.campo(1, 1).ValorNume = 2;
        impreso.campo(1, 2).ValorNume = 3200;
        impreso.campo(1, 3).ValorNume = 310.40;
        impreso.campo(1, 7).ValorNume = 1;
        impreso.campo(1, 8).ValorNume = 1500;
        impreso.campo(1, 9).ValorNume = 225;
        impreso.campo(1, 26).ValorAlfa = QStringLiteral("ES91  2100  0418  45  0200051332");
        impreso.campo(1, 37).ValorAlfa = QStringLiteral("SORIA");
        impreso.campo(1, 38).ValorNume = 20;
        impreso.campo(1, 39).ValorAlfa = QStringLiteral("ENERO");
        impreso.campo(1, 40).ValorNume = 2017;
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
        // 310.40 + 225.00 = 535.40.
        EXPECT_DOUBLE_EQ(impreso.campo(1, 22).ValorNume, 535.40);
        EXPECT_DOUBLE_EQ(impreso.campo(1, 24).ValorNume, 535.40);
        EXPECT_DOUBLE_EQ(impreso.campo(1, 25).ValorNume, 535.40);
        EXPECT_EQ(impreso.campo(1, 26).ValorAlfa,
                  QStringLiteral("ES91  2100  0418  45  0200051332"));
        EXPECT_EQ(impreso.campo(1, 39).ValorAlfa, QStringLiteral("ENERO"));
        EXPECT_DOUBLE_EQ(impreso.campo(1, 40).ValorNume, 2017);
        EXPECT_EQ(impreso.campo(1, 50).ValorAlfa, QStringLiteral("12345678Z"));
        EXPECT_EQ(impreso.campo(1, 51).ValorAlfa, QStringLiteral("PEREZ GIL, ANA"));
        EXPECT_EQ(impreso.campo(1, 52).ValorAlfa, QStringLiteral("2016"));
        EXPECT_EQ(impreso.campo(1, 53).ValorAlfa, QString::fromUtf8(c.periodo1));
        EXPECT_EQ(impreso.campo(1, 54).ValorAlfa, QString::fromUtf8(c.periodo2));
    }
}

// A period with nothing withheld is a negative return.
TEST(Modelo111, SinRetencionesEsNegativa) {
    SinErrores sinErrores;
    const RegistroMapa contribuyente = ContribuyentePrueba(false);
    ImpresoCargado impreso;
    ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("110"), QStringLiteral("1"),
                                        contribuyente));
    ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
    EXPECT_DOUBLE_EQ(impreso.campo(1, 24).ValorNume, 0);
    EXPECT_EQ(impreso.campo(1, 57).ValorAlfa, QStringLiteral("X"));
}
