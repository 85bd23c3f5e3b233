#include "forms/apoyo/impreso_construido.h"

#include "forms/engine/recalculo.h"

#include <gtest/gtest.h>

// A quarter worked out by hand: two premises rented from two lessors, 1,000.00 and 500.00 a month
// for three months, base [01] 2 lessors, [02] 3 × 1,000.00 + 3 × 500.00 = 4,500.00; the 2016 rate
// on rents of urban premises is 19 % (art. 101.8 of Ley 35/2006 and art. 100 of its regulation):
// [03] = 855.00. [05] = [03] - [04] (the design's box [05], "Resultado a ingresar [03] - [04]");
// the amount to pay [I] is [05] when positive. A complementary return deducts what the earlier
// return of the same period paid, 600.00: [05] = 255.00.
TEST(Modelo115, LiquidacionDeUnTrimestre) {
    struct Caso {
        const char* nombre;
        const char* periodo;
        bool mensual;
        double anteriores; // [04]
        double resultado, ingreso;
        const char* periodo1;
        const char* periodo2;
    };
    const Caso casos[] = {
        {"trimestre", "3", false, 0, 855, 855, "3", "T"},
        {"complementaria", "3", false, 600, 255, 255, "3", "T"},
        {"complementaria de más", "3", false, 900, -45, 0, "3", "T"},
        {"mes", "10", true, 600, 255, 255, "1", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        SinErrores sinErrores;
        const RegistroMapa contribuyente = ContribuyentePrueba(c.mensual);
        ImpresoCargado impreso;
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("115"),
                                            QString::fromUtf8(c.periodo), contribuyente));
        ASSERT_EQ(impreso.numeroHojas(), 1);
        impreso.campo(1, 1).ValorNume = 2;
        impreso.campo(1, 2).ValorNume = 4500;
        impreso.campo(1, 3).ValorNume = 855;
        impreso.campo(1, 4).ValorNume = c.anteriores;
        ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
        EXPECT_DOUBLE_EQ(impreso.campo(1, 5).ValorNume, c.resultado); // [05]
        EXPECT_DOUBLE_EQ(impreso.campo(1, 6).ValorNume, c.ingreso);   // [I]
        EXPECT_EQ(impreso.campo(1, 57).ValorAlfa, QStringLiteral(" ")) << "not a negative return";
        EXPECT_EQ(impreso.campo(1, 45).ValorAlfa, QString::fromUtf8(c.periodo1));
        EXPECT_EQ(impreso.campo(1, 46).ValorAlfa, QString::fromUtf8(c.periodo2));
        EXPECT_EQ(impreso.campo(1, 51).ValorAlfa, QStringLiteral("PEREZ GIL, ANA"));
    }
}

// What the import from the books leaves: its sums 1 to 6 with the withholdings also in the result
// and the amount (box 4 zero); the recalculation that follows keeps them consistent when the user
// then types the amount of an earlier return.
TEST(Modelo115, LoQueDejaLaImportacion) {
    SinErrores sinErrores;
    const RegistroMapa contribuyente = ContribuyentePrueba(false);
    ImpresoCargado impreso;
    ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("115"), QStringLiteral("1"),
                                        contribuyente));
    const double sumas[] = {1, 1800, 342, 0, 342, 342};
    for (int k = 1; k <= 6; ++k)
        impreso.campo(1, k).ValorNume = sumas[k - 1];
    impreso.campo(1, 7).ValorAlfa = QStringLiteral("ES91  2100  0418  45  0200051332");
    ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
    EXPECT_DOUBLE_EQ(impreso.campo(1, 6).ValorNume, 342);
    impreso.campo(1, 4).ValorNume = 100;
    ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
    EXPECT_DOUBLE_EQ(impreso.campo(1, 5).ValorNume, 242);
    EXPECT_DOUBLE_EQ(impreso.campo(1, 6).ValorNume, 242);
    EXPECT_EQ(impreso.campo(1, 7).ValorAlfa, QStringLiteral("ES91  2100  0418  45  0200051332"));

    // Nothing withheld: a negative return.
    impreso.campo(1, 3).ValorNume = 0;
    impreso.campo(1, 4).ValorNume = 0;
    ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
    EXPECT_DOUBLE_EQ(impreso.campo(1, 6).ValorNume, 0);
    EXPECT_EQ(impreso.campo(1, 57).ValorAlfa, QStringLiteral("X"));
}
