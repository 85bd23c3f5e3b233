#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"
#include "impreso_prueba.h"
#include "platform/ui/reloj.h"

#include <gtest/gtest.h>

namespace {

class Dibujo : public DibujoRecalculo {
public:
    void dibujarCampo(const CampoImpreso& campo) override { dibujados << campo.ValorNume; }
    void terminar() override { terminado = true; }
    QList<double> dibujados;
    bool terminado = false;
};

class RecalculoTest : public ::testing::Test {
protected:
    void SetUp() override {
        impreso_.contexto.periodo = u"3"_qs;
        impreso_.contexto.tag = u"T900"_qs;
        impreso_.contexto.contribuyente = &contribuyente_;
    }
    double nume(int hoja, int numero) { return impreso_.campo(hoja, numero).ValorNume; }
    QString alfa(int hoja, int numero) { return impreso_.campo(hoja, numero).ValorAlfa; }
    // The slot of a box, to start the walk there as the window does after an edit.
    int slot(int hoja, int numero) { return impreso_.IndexCampos(hoja, numero); }

    ImpresoCargado impreso_;
    RegistroMapa contribuyente_{{u"Nombre"_qs, u"ANA"_qs},
                                {u"Poblacion"_qs, u"MADRID"_qs},
                                {u"Importe"_qs, 12.5},
                                {u"IvaMensual"_qs, u"No"_qs}};
    RelojFijo reloj_{QDateTime(QDate(2016, 5, 9), QTime(12, 0))};
};

} // namespace

// The walk goes forward only: a formula sees the boxes before it with their new values and those
// after it with their old ones; boxes before the start are not touched; an edited formula box
// takes back its computed value at once.
TEST_F(RecalculoTest, RecorreHaciaDelante) {
    MontarImpreso(impreso_, {
                                {1, 1, 'N', u"F=+01003"_qs, 99},
                                {1, 2, 'N', {}, 10},
                                {1, 3, 'N', u"F=+01002+01004"_qs, 0},
                                {1, 4, 'N', u"F=+01002"_qs, 1},
                                {2, 1, 'N', u"F=+01003*01004"_qs, 0},
                            });
    EXPECT_TRUE(RecalcularModelo(impreso_, 1, slot(1, 2)));
    EXPECT_EQ(nume(1, 1), 99);
    EXPECT_EQ(nume(1, 3), 11) << "box 4 still held its old value";
    EXPECT_EQ(nume(1, 4), 10);
    EXPECT_EQ(nume(2, 1), 110);

    impreso_.campo(1, 3).ValorNume = 555;
    EXPECT_TRUE(RecalcularModelo(impreso_, 1, slot(1, 3)));
    EXPECT_EQ(nume(1, 3), 20);
    EXPECT_TRUE(RecalcularModelo(impreso_, 1, 0));
    EXPECT_EQ(nume(1, 1), 20);
}

// Only the start page's boxes with a definition are drawn, and the end is marked only when the
// walk completes; an error stops the walk, reported, leaving later boxes as they were, while 99
// evaluates the box again.
TEST_F(RecalculoTest, DibujoYErrores) {
    MontarImpreso(impreso_, {
                                {1, 1, 'N', {}, 4},
                                {1, 2, 'N', u"F=+01001"_qs},
                                {1, 3, 'N', u"F=+01001+01001"_qs},
                                {2, 1, 'N', u"F=+01001"_qs},
                            });
    Dibujo dibujo;
    EXPECT_TRUE(RecalcularModelo(impreso_, 1, 0, &dibujo));
    EXPECT_EQ(dibujo.dibujados, (QList<double>{4, 8}));
    EXPECT_TRUE(dibujo.terminado);

    MontarImpreso(impreso_, {
                                {1, 1, 'N', {}, 4},
                                {1, 2, 'N', u"D=%01001N0,5"_qs},
                                {1, 3, 'N', u"D=%09001N0,5"_qs},
                                {1, 4, 'N', u"F=+01001"_qs, 7},
                            });
    InformadorGrabado informador;
    informador.responder(RespuestaError::Reintentar);
    Dibujo otro;
    EXPECT_FALSE(RecalcularModelo(impreso_, 1, 0, &otro));
    EXPECT_EQ(nume(1, 2), 2);
    EXPECT_EQ(nume(1, 4), 7);
    EXPECT_FALSE(otro.terminado);
    ASSERT_EQ(informador.informes().size(), 2);
    EXPECT_EQ(informador.informes()[0].modulo, u"Recalcular modelo");
    EXPECT_EQ(informador.informes()[0].procedimiento, u"");
}

// A page ends at its first empty slot, and slot 200 is never evaluated; a start beyond the last
// page does nothing.
TEST_F(RecalculoTest, LimitesDeLaPagina) {
    impreso_.Reiniciar();
    CampoImpreso n;
    n.TipoCampo = u'N';
    impreso_.PonerCampo(1, 0, 0, n, u"D=5"_qs);
    impreso_.PonerCampo(1, 2, 2, n, u"D=6"_qs);
    for (int s = 3; s <= 200; ++s)
        impreso_.PonerCampo(2, s - 3, s, n, u"D=7"_qs);
    impreso_.TerminarCarga();
    EXPECT_TRUE(RecalcularModelo(impreso_, 1, 0));
    EXPECT_EQ(impreso_.Hojas(1, 0).ValorNume, 5);
    EXPECT_EQ(impreso_.Hojas(1, 2).ValorNume, 0);
    EXPECT_EQ(impreso_.Hojas(2, 197).ValorNume, 7);

    impreso_.Reiniciar();
    for (int s = 0; s <= 200; ++s)
        impreso_.PonerCampo(1, s, s, n, u"D=7"_qs);
    impreso_.TerminarCarga();
    EXPECT_TRUE(RecalcularModelo(impreso_, 1, 0));
    EXPECT_EQ(impreso_.Hojas(1, 199).ValorNume, 7);
    EXPECT_EQ(impreso_.Hojas(1, 200).ValorNume, 0);
    EXPECT_TRUE(RecalcularModelo(impreso_, 2, 0));
}

// A percentage keeps a number the user typed (fixed) until 0 is stored, which brings the
// computed value back at the next walk; with the Ceuta and Melilla flag the reduced box keeps the
// import's number.
TEST_F(RecalculoTest, PorcentajeFijoYCeutaMelilla) {
    MontarImpreso(impreso_, {
                                {1, 3, 'N', {}, 1000},
                                {1, 4, 'N', u"D=%01003N0,2"_qs},
                                {1, 5, 'N', u"D=%01003N0,1"_qs},
                            });
    ASSERT_TRUE(RecalcularModelo(impreso_, 1, 0));
    EXPECT_EQ(nume(1, 4), 200);

    CampoImpreso& tecleado = impreso_.campo(1, 4);
    tecleado.ValorAlfa = u"F"_qs;
    AsignarValorCampo(tecleado, u"150"_qs);
    ASSERT_TRUE(RecalcularModelo(impreso_, 1, slot(1, 4)));
    EXPECT_EQ(nume(1, 4), 150);
    AsignarValorCampo(tecleado, u"0"_qs);
    ASSERT_TRUE(RecalcularModelo(impreso_, 1, slot(1, 4)));
    EXPECT_EQ(nume(1, 4), 200);

    impreso_.ActividadCeutaMelilla = 1;
    impreso_.campo(1, 4).ValorNume = 40;
    ASSERT_TRUE(RecalcularModelo(impreso_, 1, 0));
    EXPECT_EQ(nume(1, 4), 40);
    EXPECT_EQ(alfa(1, 4), u"F");
    EXPECT_EQ(nume(1, 5), 100) << "only the box defined exactly \"%01003N0,2\"";
}

// The defaults in the walk: period, check mark and percentage always; month, day, year and
// literals only into a box that shows nothing, which otherwise keeps what it shows (its number
// cut to the decimals shown, a date as it was written); the period halves only in the form of
// model 111. A second walk changes nothing more.
TEST_F(RecalculoTest, ValoresPorDefecto) {
    struct Caso {
        const char* tag;
        const char* periodo;
        char tipo;
        const char* calculo;
        double nume;
        const char* alfa;
        double numeEsperado;
        const char* alfaEsperado;
    };
    const Caso casos[] = {
        {"T900", "3", 'A', "D=T", 0, "x", 0, "3"},
        {"T349", "3", 'A', "D=T", 0, "", 0, "3T"},
        {"T349", "A", 'A', "D=T", 0, "", 0, "0A"},
        {"T349", "05", 'A', "D=T", 0, "", 0, "05"},
        {"T900", "3", 'A', "D=X01001P", 0, "X", 0, " "},
        {"T900", "3", 'A', "D=M", 0, "", 0, "Mayo"},
        {"T900", "3", 'A', "D=M", 0, "Enero", 0, "Enero"},
        {"T900", "3", 'n', "D=D", 0, "", 9, ""},
        {"T900", "3", 'A', "D=E2", 0, "", 0, "2  0  1  6"},
        {"T900", "3", 'A', "D=hola", 0, " ", 0, "hola"},
        {"T900", "3", 'D', "D=7", 1.23456, "", 1.23, ""},
        {"T900", "3", 'X', "D=7", 1.234567, "", 1.23457, ""},
        {"T900", "3", 'n', "D=7", 2.6, "", 3, ""},
        {"T900", "3", 'N', "D=7", 0, "", 7, ""},
        {"T900", "3", 'N', "D=7", 1234.5, "", 1234.5, ""},
        {"T110", "05", 'A', "D=1T", 0, "x", 0, "0"},
        {"T110", "05", 'A', "D=2T", 0, "x", 0, "5"},
        {"T110", "3", 'A', "D=2T", 0, "x", 0, "T"},
        {"T110", "3", 'A', "D=1T", 0, "x", 0, "3"},
        {"T900", "3", 'A', "D=2T", 0, "", 0, "2T"},
        {"T900", "3", 'A', "D=2T", 0, "x", 0, "x"},
        {"T900", "3", 'F', "D=01-01-2016", 0, "05-04-2016", 0, "05-04-2016"},
        {"T900", "3", 'F', "D=01-01-2016", 0, "", 0, "01-01-2016"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.calculo) + " " + c.tag + " " + c.alfa);
        impreso_.contexto.tag = QString::fromLatin1(c.tag);
        impreso_.contexto.periodo = QString::fromLatin1(c.periodo);
        MontarImpreso(impreso_, {
                                    {1, 1, 'N', {}, -1},
                                    {1, 2, c.tipo, QString::fromLatin1(c.calculo), c.nume,
                                     QString::fromLatin1(c.alfa)},
                                });
        ASSERT_TRUE(RecalcularModelo(impreso_, 1, 0));
        ASSERT_TRUE(RecalcularModelo(impreso_, 1, 0));
        EXPECT_DOUBLE_EQ(nume(1, 2), c.numeEsperado);
        EXPECT_EQ(alfa(1, 2), QString::fromLatin1(c.alfaEsperado));
    }
}

// A 003 box keeps what was typed when the walk starts at it; another function takes back its
// value at once; text codes write the text.
TEST_F(RecalculoTest, FuncionesEnElRecorrido) {
    MontarImpreso(impreso_, {
                                {1, 1, 'N', {}, 5},
                                {1, 2, 'N', u"E=003-01002,01001"_qs, 77},
                                {1, 3, 'N', u"E=008-01001,01004"_qs, 77},
                                {1, 4, 'N', {}, 1},
                                {1, 5, 'A', u"E=000-01006"_qs},
                                {1, 6, 'A', {}, 0, u"texto"_qs},
                            });
    impreso_.campo(1, 2).ValorNume = 66;
    ASSERT_TRUE(RecalcularModelo(impreso_, 1, slot(1, 2)));
    EXPECT_EQ(nume(1, 2), 66);
    EXPECT_EQ(nume(1, 3), 5);
    EXPECT_EQ(alfa(1, 5), u"texto");
    impreso_.campo(1, 3).ValorNume = 66;
    ASSERT_TRUE(RecalcularModelo(impreso_, 1, slot(1, 3)));
    EXPECT_EQ(nume(1, 3), 5);
    ASSERT_TRUE(RecalcularModelo(impreso_, 1, 0));
    EXPECT_EQ(nume(1, 2), 66);
    EXPECT_FALSE(impreso_.campo(1, 2).Accesible);
    impreso_.campo(1, 1).ValorNume = 0;
    ASSERT_TRUE(RecalcularModelo(impreso_, 1, 0));
    EXPECT_EQ(nume(1, 2), 0);
    EXPECT_TRUE(impreso_.campo(1, 2).Accesible);
}

// A taxpayer datum fills a box that shows nothing (an amount of 0 included) and keeps what the
// user typed otherwise; with a condition it is always recomputed. Editing one such box copies the
// text to every box of the form showing the same single field.
TEST_F(RecalculoTest, DatosDelContribuyente) {
    MontarImpreso(impreso_, {
                                {1, 1, 'A', u"C=Poblacion"_qs, 0, u"TECLEADO"_qs},
                                {1, 2, 'A', u"C=Poblacion"_qs},
                                {1, 3, 'N', u"C=Importe"_qs},
                                {1, 4, 'A', u"C=Poblacion|01001X"_qs, 0, u"viejo"_qs},
                                {1, 5, 'A', u"C=@x+Poblacion"_qs},
                                {3, 1, 'A', u"C=Poblacion"_qs, 0, u"OTRA"_qs},
                            });
    ASSERT_TRUE(RecalcularModelo(impreso_, 1, 0));
    EXPECT_EQ(alfa(1, 1), u"TECLEADO");
    EXPECT_EQ(alfa(1, 2), u"MADRID");
    EXPECT_EQ(nume(1, 3), 12.5);
    EXPECT_EQ(alfa(1, 4), u"MADRID");
    EXPECT_EQ(alfa(1, 5), u"xMADRID");

    EXPECT_EQ(FormulaCampo(impreso_, impreso_.campo(1, 1)), u"Poblacion");
    EXPECT_EQ(FormulaCampo(impreso_, impreso_.campo(1, 3)), u"Importe");
    RecalcularDependientes(impreso_, u"Poblacion"_qs, u"SEVILLA"_qs);
    EXPECT_EQ(alfa(1, 1), u"SEVILLA");
    EXPECT_EQ(alfa(3, 1), u"SEVILLA");
    EXPECT_EQ(alfa(1, 4), u"MADRID");
    EXPECT_EQ(alfa(1, 5), u"xMADRID");

    impreso_.campo(1, 1).ValorAlfa = u"  "_qs;
    ASSERT_TRUE(RecalcularModelo(impreso_, 1, 0));
    EXPECT_EQ(alfa(1, 1), u"MADRID");
}
