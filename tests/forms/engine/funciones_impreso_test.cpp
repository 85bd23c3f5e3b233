/*
 * Tests of CalcularFuncionEspecial and CalcularFuncionTexto against a small form built by the
 * fixture. Each body is a three-digit code, a dash and five-digit box references, page then box,
 * so 01001 is page 1 box 1 and 04057 is page 4 box 57. The form's context points at the fixture's
 * taxpayer and partner records. Tests change those records in place, set the period and prefix,
 * and write box values with poner before each calculation. Some codes also write into or lock the
 * boxes they name, so checks read the boxes back after the call.
 */
#include "forms/engine/funciones_impreso.h"
#include "forms/engine/impreso_cargado.h"
#include "impreso_prueba.h"

#include <gtest/gtest.h>

namespace {

// Page 1: six amounts (01001 to 01006) and three texts (01007 to 01009); page 4: box 57, the
// text that function 052 tests.
class FuncionesEspecialesTest : public ::testing::Test {
protected:
    // Builds ten boxes: page 1 boxes 1 to 6 are numeric, 7 to 9 are text, and page 4 box 57 is
    // text.
    void SetUp() override {
        QList<CampoPrueba> campos;
        for (int n = 1; n <= 6; ++n)
            campos.append({1, n, 'N'});
        for (int n = 7; n <= 9; ++n)
            campos.append({1, n, 'A'});
        campos.append({4, 57, 'A'});
        MontarImpreso(impreso_, campos);
        // The context holds the addresses of fixture members, so edits to contribuyente_ or socio_
        // are seen by the next calculation.
        impreso_.contexto.contribuyente = &contribuyente_;
        impreso_.contexto.socio = &socio_;
        impreso_.contexto.periodo = u"1"_qs;
    }

    // Writes the given numbers from box 1 and the texts from box 7 onward; boxes past the given
    // counts keep their previous values.
    void poner(std::initializer_list<double> numeros,
               std::initializer_list<const char*> textos = {}) {
        int n = 1;
        for (const double v : numeros)
            impreso_.campo(1, n++).ValorNume = v;
        n = 7;
        for (const char* t : textos)
            impreso_.campo(1, n++).ValorAlfa = QString::fromLatin1(t);
    }

    double calcular(const char* cuerpo) {
        return CalcularFuncionEspecial(impreso_, QString::fromLatin1(cuerpo));
    }

    ImpresoCargado impreso_;
    // The taxpayer has no bank account (BancoCuenta is null), so an account in a text result can
    // only come from socio_.
    RegistroMapa contribuyente_{
        {u"IvaMensual"_qs, u"No"_qs},    {u"IvaTrimestre4"_qs, u"C"_qs},
        {u"domiciliapago"_qs, u"No"_qs}, {u"BancoIBAN"_qs, u""_qs},
        {u"BancoEntidad"_qs, u""_qs},    {u"BancoOficina"_qs, u""_qs},
        {u"BancoDC"_qs, u""_qs},         {u"BancoCuenta"_qs, QVariant()},
    };
    // Formatted as a result, these parts read "ES12 2100 0001 22 0123456789", joined by single
    // spaces.
    RegistroMapa socio_{
        {u"BancoIBAN"_qs, u"ES12"_qs},         {u"BancoEntidad"_qs, u"2100"_qs},
        {u"BancoOficina"_qs, u"0001"_qs},      {u"BancoDC"_qs, u"22"_qs},
        {u"BancoCuenta"_qs, u"0123456789"_qs},
    };
};

} // namespace

// The numeric codes over amounts and the taxpayer's settings.
TEST_F(FuncionesEspecialesTest, CodigosNumericos) {
    struct Caso {
        const char* cuerpo;
        const char* ivaMensual;
        const char* trimestre4;
        const char* periodo;
        std::initializer_list<double> numeros;
        std::initializer_list<const char*> textos;
        double esperado;
    };
    // For example, 007 with 1000 and 21 in its first two boxes gives 210, which is 21 percent of
    // 1000.
    const Caso casos[] = {
        // What a negative result becomes: compensated (001) or refunded (002).
        {"001-01001,01002", "No", "D", "2", {-150}, {}, 150},
        {"001-01001,01002", "", "D", "4", {-150}, {}, 0},
        {"002-01001,01002", "", "D", "4", {-150}, {}, 150},
        {"001-01001,01002", "No", "C", "4", {-150}, {}, 150},
        {"002-01001,01002", "No", "C", "4", {-150}, {}, 0},
        {"002-01001,01002", "No", "D", "2", {-150}, {}, 0},
        {"001-01001,01002", "Sí", "C", "05", {-150}, {}, 150},
        {"001-01001,01002", "Sí", "D", "05", {-150}, {}, 0},
        {"002-01001,01002", "Sí", "D", "05", {-150}, {}, 150},
        {"001-01001,01002", "No", "C", "2", {150}, {}, 0},
        {"006-01001,01002,01003", "No", "C", "1", {100, 40, 0.5}, {}, 30},
        {"006-01001,01002,01003", "No", "C", "1", {10.555, 0, 0}, {}, 10.56},
        {"007-01001,01002,01003,00004", "No", "C", "1", {1000, 21, 0, 5}, {}, 210},
        {"007-01001,01002,01003,00004", "No", "C", "1", {1000, 21, 2, 5}, {}, 420},
        {"007-01001,01002,01003,01004", "No", "C", "1", {1000, 21, 2, 5}, {}, 425},
        {"007-01001,01002,01003,01004", "No", "C", "1", {33.33, 21, 0, 0}, {}, 7},
        // Products and percentages rounded once, from the exact value.
        {"007-01001,01002,01003,00004", "No", "C", "1", {0.48, 5.2, 0, 0}, {}, 0.02},
        {"007-01001,01002,01003,00004", "No", "C", "1", {13.50, 97.37, 0, 0}, {}, 13.14},
        {"007-01001,01002,01003,00004", "No", "C", "1", {107, 1, 0.014, 0}, {}, 0.01},
        {"006-01001,01002,01003", "No", "C", "1", {13.60, 0.10, 0.9737, 0}, {}, 13.14},
        {"006-01001,01002,01003", "No", "C", "1", {1.07, 0, 0.014}, {}, 0.01},
        {"008-01001,01002", "No", "C", "1", {-5, -7}, {}, -5},
        {"009-01001,01016,01003,01004,01005", "No", "C", "1", {10, 0, 0.12345}, {}, -9.8766},
        {"009-01001,01017,01003,01004,01005", "No", "C", "1", {10}, {}, 0},
        {"009-01001,01017,01003,01004,01005", "No", "D", "1", {10, 0, 1, 2, 3}, {}, -14},
        {"010-01001,01002", "No", "C", "1", {1000, 100}, {}, 80},
        {"010-01001,01002", "No", "C", "1", {1000, 200}, {}, 0},
        {"010-01001,01002", "No", "C", "1", {0.25, 0}, {}, 0.05},
        {"010-01001,01002", "No", "C", "1", {0.0277, 0}, {}, 0},
        {"011-01001,01002,01003", "No", "C", "1", {100, 50, 20}, {}, 30},
        {"011-01001,01002,01003", "No", "C", "1", {100, 50, 60}, {}, 0},
        {"011-01001,01002,01003", "No", "C", "1", {10, 50, 60}, {}, -40},
        // clang-format off
        // The last period of the year ("4T", "12") switches 050 off and 051 on.
        {"050-01007,01008,01001,01002,01003,01004", "No", "C", "1", {1000, 200, 0, 20}, {"3", "T"}, 160},
        {"050-01007,01008,01001,01002,01003,01004", "No", "C", "1", {1000, 200, 2, 20}, {"0", "5"}, 320},
        {"050-01007,01008,01001,01002,01003,01004", "No", "C", "1", {1000, 200, 2, 0}, {"3", "T"}, 0},
        {"050-01007,01008,01001,01002,01003,01004", "No", "C", "1", {1000, 200, 0, 20}, {"4", "T"}, 0},
        {"050-01007,01008,01001,01002,01003,01004", "No", "C", "1", {1000, 200, 0, 20}, {"1", "2"}, 0},
        {"051-01007,01008,01001,01002,01003,01004", "No", "C", "1", {1000, 200, 100, 0}, {"4", "T"}, 700},
        {"051-01007,01008,01001,01002,01003,01004", "No", "C", "1", {1000, 200, 100, 0.5}, {"1", "2"}, 350},
        {"051-01007,01008,01001,01002,01003,01004", "No", "C", "1", {1000, 200, 100, 0}, {"3", "T"}, 0},
        {"050-01007,01008,01001,01002,01003,01004", "No", "C", "1", {0.48, 0, 0, 5.2}, {"3", "T"}, 0.02},
        {"051-01007,01008,01001,01002,01003,01004", "No", "C", "1", {1.07, 0, 0, 0.014}, {"4", "T"}, 0.01},
        // clang-format on
        {"123-01001", "No", "C", "1", {5}, {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cuerpo) + " " + c.trimestre4 + " " + c.periodo);
        // Clears all six amounts and three texts first; poner only writes what it is given, so
        // values would otherwise leak between cases.
        poner({0, 0, 0, 0, 0, 0}, {"", "", ""});
        poner(c.numeros, c.textos);
        // The settings are overwritten on every case, so no case relies on the values set by the
        // fixture.
        contribuyente_.poner(u"IvaMensual"_qs, QString::fromUtf8(c.ivaMensual));
        contribuyente_.poner(u"IvaTrimestre4"_qs, QString::fromLatin1(c.trimestre4));
        impreso_.contexto.periodo = QString::fromLatin1(c.periodo);
        EXPECT_DOUBLE_EQ(calcular(c.cuerpo), c.esperado);
    }
    // 007 is given three references here where its cases use four, and the call throws.
    EXPECT_THROW(calcular("007-01001,01002,01003"), ErrorSistema);
}

// 003 locks its first box while any other is not 0 and then shows the tail's formula, or the
// box's own number; with all at 0 it frees the box and empties it.
TEST_F(FuncionesEspecialesTest, Codigo003BloqueaSuCampo) {
    // Boxes 2 and 3 are both 0, so box 1 is freed and its 50 is cleared.
    poner({50, 0, 0, 7, 8});
    EXPECT_EQ(calcular("003-01001,01002,01003|xxN+01004-01005"), 0);
    EXPECT_TRUE(impreso_.campo(1, 1).Accesible);
    EXPECT_EQ(impreso_.campo(1, 1).ValorNume, 0);

    // Box 3 now holds 3, which locks box 1; the calls below run in order on this state.
    poner({50, 0, 3, 7, 8});
    // The tail is 7 - 8 = -1, and the N flag raises it to 0.
    EXPECT_EQ(calcular("003-01001,01002,01003|xxN+01004-01005"), 0) << "N: never negative";
    EXPECT_FALSE(impreso_.campo(1, 1).Accesible);
    // Reversing the tail gives 8 - 7 = 1.
    EXPECT_EQ(calcular("003-01001,01002,01003|xx+01005-01004"), 1);
    EXPECT_EQ(calcular("003-01001,01002,01003"), 50);
    EXPECT_EQ(impreso_.campo(1, 1).ValorNume, 50);
}

// 004 finds the bracket of the amount (one exactly on a Base belongs to it) and writes the
// quota, the rest, the rate and the tax on the rest; a negative amount gives zeros and the
// amount as rest; an amount below the first bracket is an error.
TEST_F(FuncionesEspecialesTest, Codigo004EscalaDeGravamen) {
    // Each bracket gives its Base first, then the quota and the rate, as the cases read them back.
    impreso_.escala.tramos = {
        {Importe(), Importe(), Importe::desdeEntero(10)},
        {Importe::desdeEntero(1000), Importe::desdeEntero(100), Importe::desdeEntero(20)},
        {Importe::desdeEntero(5000), Importe::desdeEntero(900), Importe::desdeEntero(30)},
    };
    struct Caso {
        double importe, base, cuota, resto, tasa, impuesto;
    };
    // For example, 2500.55 falls in the 1000 bracket: the rest is 1500.55, and 20 percent of it
    // gives 300.11. Likewise, 999.99 stays in the first bracket, and 10 percent gives 99.999,
    // shown as 100.
    const Caso casos[] = {
        {1000, 1000, 100, 0, 20, 0},
        {2500.55, 1000, 100, 1500.55, 20, 300.11},
        {999.99, 0, 0, 999.99, 10, 100},
        {7000, 5000, 900, 2000, 30, 600},
        {-5, 0, 0, -5, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.importe);
        // Boxes 2 to 5 are preset to 9 so each check proves that the box was overwritten.
        poner({c.importe, 9, 9, 9, 9});
        EXPECT_DOUBLE_EQ(calcular("004-01001,01002,01003,01004,01005"), c.base);
        EXPECT_DOUBLE_EQ(impreso_.campo(1, 2).ValorNume, c.cuota);
        EXPECT_DOUBLE_EQ(impreso_.campo(1, 3).ValorNume, c.resto);
        EXPECT_DOUBLE_EQ(impreso_.campo(1, 4).ValorNume, c.tasa);
        EXPECT_DOUBLE_EQ(impreso_.campo(1, 5).ValorNume, c.impuesto);
    }
    // With the lowest Base at 100, the amount 50 lies below every bracket.
    impreso_.escala.tramos[0].Base = Importe::desdeEntero(100);
    poner({50});
    EXPECT_THROW(calcular("004-01001,01002,01003,01004,01005"), ErrorSistema);
}

// 005 counts the texts that hold anything but blanks ("X" included) and writes the count into
// the boxes after "|"; 052 empties its box while box 57 of page 4 is blank.
TEST_F(FuncionesEspecialesTest, CodigosQueEscribenOtrosCampos) {
    // "X" and "abc" count and the blank text does not, so the count is 2; only boxes 1 and 2
    // follow "|", and box 3 stays 0.
    poner({0, 0, 0}, {"X", "  ", "abc"});
    EXPECT_EQ(calcular("005-01007,01008,01009|01001,01002"), 2);
    EXPECT_EQ(impreso_.campo(1, 1).ValorNume, 2);
    EXPECT_EQ(impreso_.campo(1, 2).ValorNume, 2);
    EXPECT_EQ(impreso_.campo(1, 3).ValorNume, 0);

    // Only box 1 is rewritten; box 57 of page 4 decides the result.
    poner({75});
    impreso_.campo(4, 57).ValorAlfa = u"X"_qs;
    EXPECT_EQ(calcular("052-01001"), 75);
    // A blank box 57 gives 0 and also empties box 1.
    impreso_.campo(4, 57).ValorAlfa = u" "_qs;
    EXPECT_EQ(calcular("052-01001"), 0);
    EXPECT_EQ(impreso_.campo(1, 1).ValorNume, 0);
}

// The text codes: a box's text, how a positive result is paid, and a text or the account under a
// condition. On a partner's form the account is the partner's, the direct debit the taxpayer's.
TEST_F(FuncionesEspecialesTest, CodigosDeTexto) {
    struct Caso {
        const char* prefijo;
        const char* domicilia;
        const char* cuerpo;
        double importe;
        const char* texto7;
        const char* texto8;
        const char* esperado;
    };
    // With prefix S, 999 falls back to the partner's account when box 8 is blank; with the
    // "|01001P" condition and box 1 at 0, the result is empty.
    const Caso casos[] = {
        {"E", "No", "000-01007", 0, "hola ", "", "hola "},
        {"E", "Sí", "099-01001", 10, "", "", "Efectivo"},
        {"E", "Sí", "099-01001", 0, "", "", ""},
        {"S", "Sí", "099-01001", 10, "", "", "Domicilia pago"},
        {"S", "No", "099-01001", 10, "", "", "Adeudo en cuenta"},
        {"S", "No", "999-01007X,01008", 0, "X", "texto", "texto"},
        {"S", "No", "999-01007X,01008", 0, "X", " ", "ES12 2100 0001 22 0123456789"},
        {"S", "No", "999-01007X|01001P,01008", 0, "X", "texto", ""},
        {"S", "No", "999-01007B,01008", 0, "X", "texto", ""},
        {"E", "No", "998-01007", 0, "X", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuerpo);
        impreso_.contexto.prefijo = QString::fromLatin1(c.prefijo);
        contribuyente_.poner(u"domiciliapago"_qs, QString::fromUtf8(c.domicilia));
        // Both texts are written on every case; only box 1 among the amounts changes, and the text
        // codes here read only that amount.
        poner({c.importe}, {c.texto7, c.texto8});
        EXPECT_EQ(CalcularFuncionTexto(impreso_, QString::fromLatin1(c.cuerpo)),
                  QString::fromUtf8(c.esperado));
    }
}
