#include "forms/engine/errores_impreso.h"
#include "apoyo/apoyo.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/lenguaje_calculo.h"
#include "impreso_prueba.h"
#include "platform/ui/reloj.h"

#include <gtest/gtest.h>

namespace {

// Page 1: amounts, a rate, texts, a "D" and an "X" box; page 2: one amount.
class LenguajeCalculoTest : public ::testing::Test {
protected:
    void SetUp() override {
        MontarImpreso(impreso_, {
                                    {1, 1, 'N', {}, 100},
                                    {1, 2, 'N', {}, 30},
                                    {1, 3, 'N', {}, -50},
                                    {1, 4, 'N', {}, 21},
                                    {1, 5, 'A', {}, 0, u"X"_qs},
                                    {1, 6, 'A', {}, 0, u"   "_qs},
                                    {1, 7, 'D', {}, 3},
                                    {1, 8, 'N', {}, 1.23456},
                                    {1, 9, 'N', {}, 0.125},
                                    {1, 10, 'N', {}, -0.125},
                                    {2, 1, 'N', {}, 2.5},
                                });
        impreso_.contexto.contribuyente = &contribuyente_;
        impreso_.contexto.socio = &socio_;
    }

    ImpresoCargado impreso_;
    RegistroMapa contribuyente_{
        {u"Nombre"_qs, u"ANA"_qs},
        {u"Apellido1"_qs, u"PEÑA"_qs},
        {u"Apellido2"_qs, u"RUIZ"_qs},
        {u"IvaMensual"_qs, u"No"_qs},
        {u"Poblacion"_qs, u"MADRID"_qs},
        {u"CodigoPostal"_qs, u"28001"_qs},
        {u"Nulo"_qs, QVariant()},
        {u"Porcentaje1"_qs, QVariant::fromValue(Importe::desdeCentimos(1250))},
    };
    RegistroMapa socio_{{u"Nif"_qs, u"12345678Z"_qs}, {u"Poblacion"_qs, u"SORIA"_qs}};
};

} // namespace

// Terms apply strictly left to right; "N" keeps the result from going below zero; every type but
// "D" is rounded to cents, half away from zero.
TEST_F(LenguajeCalculoTest, CalcularFormula) {
    struct Caso {
        const char* cuerpo;
        char tipo;
        double esperado;
    };
    const Caso casos[] = {
        {"", 'N', 0},
        {"N", 'N', 0},
        {"+01001-01002", 'N', 70},
        {"-01001+01002*01007", 'N', -210},
        {"N-01001+01002", 'N', 0},
        {"N-01001+01002*01003", 'N', 3500},
        {"+01001+01002%01004", 'N', 27.3},
        {"+01001?01002", 'N', 100},
        {"+01150", 'N', 100},
        {"+02001", 'N', 2.5},
        {"+01008", 'D', 1.23456},
        {"+01008", 'X', 1.23},
        {"+01008", 'n', 1.23},
        {"+01009", 'N', 0.13},
        {"+01010", 'P', -0.13},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuerpo);
        EXPECT_DOUBLE_EQ(CalcularFormula(impreso_, QString::fromLatin1(c.cuerpo), QChar(c.tipo)),
                         c.esperado);
    }
}

// A reference outside the form or unreadable is reported by the formula itself and gives 0; the
// answer 99 evaluates it again.
TEST_F(LenguajeCalculoTest, CalcularFormulaConErrores) {
    InformadorGrabado informador;
    informador.responder(RespuestaError::Reintentar);
    EXPECT_EQ(CalcularFormula(impreso_, u"+01001+03001", u'N'), 0);
    EXPECT_EQ(CalcularFormula(impreso_, u"+01001+0x001", u'N'), 0);
    EXPECT_EQ(CalcularFormula(impreso_, u"+01001+01", u'N'), 0);
    ASSERT_EQ(informador.informes().size(), 4);
    EXPECT_EQ(informador.informes()[0].modulo, u"Calcular formula");
    EXPECT_EQ(informador.informes()[0].procedimiento, u"Calcular Formular()");
    EXPECT_EQ(informador.informes()[0].numero, ErroresImpreso::Subindice);
    EXPECT_EQ(informador.informes()[2].numero, ErroresImpreso::TiposNoCoinciden);
}

// A chain answers its mark when every link holds and one blank otherwise; a box number the page
// does not define tests the page's first box; an unknown test letter never holds.
TEST_F(LenguajeCalculoTest, EvaluarCondicion) {
    struct Caso {
        const char* cadena;
        const char* esperado;
    };
    const Caso casos[] = {
        {"X01005X", "X"},
        {"X01006X", " "},
        {"X01006B", "X"},
        {"X01001P", "X"},
        {"X01003P", " "},
        {"X01003N", "X"},
        {"X010060", "X"},
        {"X01001D", "X"},
        {"X010010", " "},
        {"*01002D|01005X", "*"},
        {"X01002D|01006X", " "},
        {"X01006X|01002D", " "},
        {"X01001P|01002P|01003N", "X"},
        {"X01001P|01002P|01003P", " "},
        {"X01150B", "X"},
        {"X01001Q", " "},
        {"X02001P", "X"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cadena);
        EXPECT_EQ(EvaluarCondicion(impreso_, QString::fromLatin1(c.cadena)),
                  QString::fromLatin1(c.esperado));
    }
    EXPECT_THROW(EvaluarCondicion(impreso_, u"X03001X"), ErrorSistema);
}

// Base times rate in money, rounded to cents; "N" never negative; "C" takes a box as a
// percentage, otherwise the rate is a decimal number that multiplies.
TEST_F(LenguajeCalculoTest, CalcularPorcentaje) {
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    const Caso casos[] = {
        {"%01001N0,2", "20"},    {"%01003N0,2", "0"},          {"%01003S0,2", "-10"},
        {"%01001NC01004", "21"}, {"%01003 C01004", "-10.5"},   {"%01002N0,3335", "10.01"},
        {"%01009N1", "0.13"},    {"%01001N1.000,5", "100050"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(CalcularPorcentaje(impreso_, QString::fromLatin1(c.texto)).texto(), c.esperado);
    }
    EXPECT_THROW(CalcularPorcentaje(impreso_, u"%01001Nveinte"), ErrorSistema);
}

// A base times a percentage, as a "%" term and as a percentage default, is the exact product
// rounded once to the cent, halves away from zero; never through four decimals first.
TEST_F(LenguajeCalculoTest, UnSoloRedondeoAlCentimo) {
    struct Caso {
        double base;
        double tasa;
        double esperado;
    };
    const Caso casos[] = {
        {0.48, 5.2, 0.02}, {1.07, 1.4, 0.01}, {13.50, 97.37, 13.14}, {-0.48, 5.2, -0.02},
        {0.50, 1, 0.01},   {-0.50, 1, -0.01}, {0.35, 10, 0.04},      {123456.78, 0.5, 617.28},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.base << " x " << c.tasa << " %");
        impreso_.campo(1, 1).ValorNume = c.base;
        impreso_.campo(1, 4).ValorNume = c.tasa;
        EXPECT_DOUBLE_EQ(CalcularFormula(impreso_, u"+01001%01004", u'N'), c.esperado);
        EXPECT_DOUBLE_EQ(CalcularPorcentaje(impreso_, u"%01001 C01004").aDouble(), c.esperado);
    }
}

// The surcharge rates over every base up to 300,00, against integer arithmetic.
TEST_F(LenguajeCalculoTest, BarridoDeRecargos) {
    for (const TasaRecargo& t : kTasasRecargo) {
        SCOPED_TRACE(t.tasa);
        impreso_.campo(1, 4).ValorNume = t.tasa;
        int fallos = 0;
        for (int64_t centimos = 1; centimos <= 30000; ++centimos) {
            const int64_t esperado = CentimosDeTasa(centimos, t.centesimas);
            impreso_.campo(1, 1).ValorNume = static_cast<double>(centimos) / 100;
            const double formula = CalcularFormula(impreso_, u"+01001%01004", u'N');
            const double defecto = CalcularPorcentaje(impreso_, u"%01001NC01004").aDouble();
            if ((formula != esperado / 100.0 || defecto != esperado / 100.0) && ++fallos <= 5)
                ADD_FAILURE() << centimos << " cents: " << formula << " / " << defecto;
        }
    }
}

// The fiscal year's digits spread by n blanks; "S" the clock's year.
TEST_F(LenguajeCalculoTest, ValorEjercicio) {
    RelojFijo reloj(QDateTime(QDate(2017, 3, 5), QTime(10, 0)));
    struct Caso {
        char caracter;
        const char* esperado;
    };
    const Caso casos[] = {
        {'0', "2016"}, {'1', "2 0 1 6"}, {'3', "2   0   1   6"}, {'s', "2017"}, {'S', "2017"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caracter);
        EXPECT_EQ(ValorEjercicio(QChar(c.caracter)), QString::fromLatin1(c.esperado));
    }
    EXPECT_THROW(ValorEjercicio(u'X'), ErrorSistema);
}

// Taxpayer data: the name, the period marks of models 303, 340 and 115, and field lists with
// literals and conditions, from the partner's record on a partner's form.
TEST_F(LenguajeCalculoTest, DatoContribuyente) {
    struct Caso {
        const char* tag;
        const char* periodo;
        const char* prefijo;
        const char* ivaMensual;
        int numCar;
        const char* cuerpo;
        const char* esperado;
    };
    const Caso casos[] = {
        {"T900", "1", "E", "No", 5, "098", "PEÑA RUIZ, ANA"},
        {"T900", "1", "S", "No", 5, "098", "PEÑA RUIZ, ANA"},
        {"T303", "2", "E", "No", 5, "45", "2"},
        {"T303", "2", "E", "", 5, "46", "T"},
        {"T303", "05", "E", "Sí", 5, "45", "0"},
        {"T303", "05", "E", "Sí", 5, "46", "5"},
        {"T340", "11", "E", "Sí", 5, "45", "1"},
        {"T115", "2", "E", "No", 5, "65", ""},
        {"T115", "05", "E", "Sí", 5, "65", "X"},
        {"T303", "2", "E", "No", 5, "66", "X"},
        {"T303", "05", "E", "Sí", 5, "66", ""},
        {"T900", "1", "E", "No", 20, "Poblacion+@ (+CodigoPostal+@)", "MADRID (28001)"},
        {"T900", "1", "E", "No", 5, "@   +Poblacion", "MA"},
        {"T900", "1", "E", "No", 20, "@ A +Nulo+@ B", "A  B"},
        {"T900", "1", "E", "No", 3, "Poblacion", "MAD"},
        {"T900", "1", "E", "No", 20, "Porcentaje1", "12,5"},
        {"T900", "1", "E", "No", 20, "Poblacion|01005X", "MADRID"},
        {"T900", "1", "E", "No", 20, "Poblacion|01006X", ""},
        {"T900", "1", "E", "No", 20, "Poblacion|01005X|01006B", "MADRID"},
        {"T900", "1", "S", "No", 20, "Poblacion", "SORIA"},
        {"T900", "1", "S", "No", 20, "@NIF +Nif", "NIF 12345678Z"},
        // A NIF whole, whatever the box's width.
        {"T900", "1", "S", "No", 5, "Nif", "12345678Z"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuerpo + std::string(" ") + c.tag + " " + c.periodo);
        impreso_.contexto.tag = QString::fromLatin1(c.tag);
        impreso_.contexto.periodo = QString::fromLatin1(c.periodo);
        impreso_.contexto.prefijo = QString::fromLatin1(c.prefijo);
        contribuyente_.poner(u"IvaMensual"_qs, QString::fromUtf8(c.ivaMensual));
        EXPECT_EQ(DatoContribuyente(impreso_, c.numCar, QString::fromUtf8(c.cuerpo)),
                  QString::fromUtf8(c.esperado));
    }
}

// One name builder for forms and files: forms put ", " before the name and never a blank before
// it; the agency's files name a person by surnames and name between single blanks, in capitals
// without accents or signs, and keep a company's name (a NIF of an entity) whole.
TEST_F(LenguajeCalculoTest, NombreEnImpresoYEnFichero) {
    const struct {
        const char *nif, *apellido1, *apellido2, *nombre, *impreso, *fichero;
    } casos[] = {
        {"12345678Z", "PÉREZ", "GIL", "ANA", "PÉREZ GIL, ANA", "PEREZ GIL ANA"},
        {"12345678Z", "PÉREZ", "", "ANA", "PÉREZ, ANA", "PEREZ ANA"},
        {"X1234567L", " Pérez ", "  ", " Ana", "Pérez, Ana", "PEREZ ANA"},
        {"12345678Z", "PÉREZ-GIL,", "", "M.ª ANA", "PÉREZ-GIL,, M.ª ANA", "PEREZ GIL M ANA"},
        {"B12345678", "ACME, S.L.", "", "", "ACME  S.L.", "ACME, S.L."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.impreso);
        contribuyente_.poner(u"Nif"_qs, QString::fromLatin1(c.nif));
        contribuyente_.poner(u"Apellido1"_qs, QString::fromUtf8(c.apellido1));
        contribuyente_.poner(u"Apellido2"_qs, QString::fromUtf8(c.apellido2));
        contribuyente_.poner(u"Nombre"_qs, QString::fromUtf8(c.nombre));
        EXPECT_EQ(NombreDelContribuyente(contribuyente_), QString::fromUtf8(c.impreso));
        EXPECT_EQ(NombreDelContribuyente(contribuyente_, true), QString::fromUtf8(c.fichero));
    }
}

// A legal person's name keeps its length (its first comma becomes a blank) and is not cut;
// outside models 303, 340 and 115 the period codes are field names; "@" is a literal only in a
// list.
TEST_F(LenguajeCalculoTest, DatoContribuyenteCasosLimite) {
    contribuyente_.poner(u"Nombre"_qs, u"  "_qs);
    contribuyente_.poner(u"Apellido1"_qs, u"ACME, S.L., SUCURSAL"_qs);
    EXPECT_EQ(DatoContribuyente(impreso_, 3, u"098"), u"ACME  S.L., SUCURSAL");

    // A person without a second surname: no blank before the comma.
    contribuyente_.poner(u"Nombre"_qs, u"ANA"_qs);
    contribuyente_.poner(u"Apellido1"_qs, u"GARCIA"_qs);
    contribuyente_.poner(u"Apellido2"_qs, QString());
    EXPECT_EQ(DatoContribuyente(impreso_, 5, u"098"), u"GARCIA, ANA");

    impreso_.contexto.tag = u"T130"_qs;
    EXPECT_THROW(DatoContribuyente(impreso_, 5, u"45"), ErrorSistema);
    EXPECT_THROW(DatoContribuyente(impreso_, 5, u"@Poblacion"), ErrorSistema);
    impreso_.contexto.contribuyente = nullptr;
    EXPECT_THROW(DatoContribuyente(impreso_, 5, u"098"), ErrorSistema);
}
