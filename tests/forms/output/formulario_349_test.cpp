// The 349 form as the build compiles it: fifteen operators on each of pages 1 and 2, ten
// rectifications on page 3, and the summary of page 4 adding up every row's base.

#include "forms/import/libro_303.h"

namespace formulario_349 {

class Formulario349 : public Libro303 {};

TEST_F(Formulario349, ResumenSumaCadaFila) {
    SinErrores sinErrores;
    contribuyente = ContribuyentePrueba(false);
    ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("349"), QStringLiteral("1"), contribuyente));
    // Every operator row of pages 1 and 2 and every rectification of page 3 has its boxes, by
    // the numbers the file writer reads.
    for (int h : {1, 2})
        for (int r = 1; r <= 15; ++r) {
            SCOPED_TRACE(h * 100 + r);
            EXPECT_EQ(impreso.campo(h, 10 * r + 1).TipoCampo, u'A');
            EXPECT_EQ(impreso.campo(h, 10 * r + 4).TipoCampo, u'N');
        }
    for (int r = 1; r <= 10; ++r) {
        SCOPED_TRACE(300 + r);
        EXPECT_EQ(impreso.campo(3, 10 * r + 5).TipoCampo, u'A');
        EXPECT_EQ(impreso.campo(3, 10 * r + 6).TipoCampo, u'N');
        EXPECT_EQ(impreso.campo(3, 10 * r + 7).TipoCampo, u'N');
    }
    // The first and last operator of each sheet, and the first and last rectification: 12.000 +
    // 1,50 + 300 + 0,25 = 12.301,75 for [02]; 8.000 + 99,99 = 8.099,99 for [04], the bases
    // declared before left out.
    impreso.campo(1, 14).ValorNume = 12000;
    impreso.campo(1, 154).ValorNume = 1.5;
    impreso.campo(2, 14).ValorNume = 300;
    impreso.campo(2, 154).ValorNume = 0.25;
    impreso.campo(3, 16).ValorNume = 8000;
    impreso.campo(3, 17).ValorNume = 10000;
    impreso.campo(3, 106).ValorNume = 99.99;
    ASSERT_TRUE(RecalcularModelo(impreso, 1, 0));
    EXPECT_DOUBLE_EQ(impreso.campo(4, 12).ValorNume, 12301.75);
    EXPECT_DOUBLE_EQ(impreso.campo(4, 14).ValorNume, 8099.99);
}

// The summary sheet's period is the one chosen when the form was opened, as the record design
// writes it: a quarter "1T" to "4T", the year "0A", a month of a monthly filer "01" to "12".
TEST_F(Formulario349, PeriodoDelResumenElElegido) {
    SinErrores sinErrores;
    const struct {
        bool mensual;
        const char* periodo;
        const char* escrito;
    } casos[] = {{false, "2", "2T"}, {false, "A", "0A"}, {true, "05", "05"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.periodo);
        contribuyente = ContribuyentePrueba(c.mensual);
        impreso = ImpresoCargado();
        ASSERT_TRUE(CargarImpresoConstruido(impreso, QStringLiteral("349"), QString::fromLatin1(c.periodo),
                                            contribuyente));
        EXPECT_EQ(impreso.campo(4, 6).ValorAlfa, QString::fromLatin1(c.escrito));
    }
}

} // namespace formulario_349
