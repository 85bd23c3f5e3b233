#include "forms/engine/campo_impreso.h"
#include "forms/engine/formato_campo.h"
#include "forms/engine/recalculo.h"
#include "forms/engine/valores_impreso.h"
#include "platform/error_sistema.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

CampoImpreso Campo(char tipo, double nume, const QString& alfa = QString(),
                   bool conCalculo = false) {
    CampoImpreso c;
    c.TipoCampo = QChar::fromLatin1(tipo);
    c.ValorNume = nume;
    c.ValorAlfa = alfa;
    c.IndiceCalculo = conCalculo ? 0 : -1;
    return c;
}

} // namespace

// The display text by type; an amount that shows as 0 shows nothing.
TEST(FormatoCampoImpreso, TextoPorTipo) {
    struct Caso {
        char tipo;
        double nume;
        const char* alfa;
        const char* esperado;
    };
    const Caso casos[] = {
        {'N', 1234.5, "", "1.234,50"},
        {'N', 0, "F", ""},
        {'N', 0.004, "", ""},
        {'N', -0.005, "", "-0,01"},
        {'P', -3, "", "-3,00"},
        {'D', 0, "", "0,00"},
        {'D', 1234.567, "", "1234,57"},
        {'X', 1.5, "", "1,50000"},
        {'n', 0, "", ""},
        {'n', 12.5, "", "13"},
        {'n', 0.4, "", ""},
        {'A', 0, "  hola ", "hola"},
        // A date shows day first, as it is typed and read back (the agency's forms write
        // dd-mm-aaaa); one stored month first still shows its day.
        {'F', 0, "31-12-2016", "31-12-2016"},
        {'F', 0, "05-03-2016", "05-03-2016"},
        {'F', 0, "12-31-2016", "31-12-2016"},
        {'F', 0, "texto", "texto"},
        {'F', 0, "", ""},
        {'Z', 5, "x", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(1, c.tipo) + " " + c.alfa + " " + std::to_string(c.nume));
        const CampoImpreso campo = Campo(c.tipo, c.nume, QString::fromLatin1(c.alfa));
        EXPECT_EQ(FormatoCampo(campo), QString::fromLatin1(c.esperado));
        EXPECT_EQ(CampoSinValor(campo), FormatoCampo(campo).isEmpty());
    }
}

// The quick test of an empty box agrees with the display text around every threshold.
TEST(FormatoCampoImpreso, SinValorCoincideConElTexto) {
    for (const char tipo : {'N', 'P', 'n', 'D', 'X'}) {
        for (double v = -0.7; v <= 0.7; v += 0.0005) {
            for (const double x : {v, std::nextafter(v, 1.0), std::nextafter(v, -1.0)}) {
                const CampoImpreso c = Campo(tipo, x);
                ASSERT_EQ(CampoSinValor(c), FormatoCampo(c).isEmpty()) << tipo << " " << x;
            }
        }
    }
}

// Storing by type: texts as they come; amounts as money; "X" with every decimal; empty is 0; a
// text that is not a number changes nothing; 0 into a box with a definition clears its mark.
TEST(AsignarValorCampo, PorTipo) {
    struct Caso {
        char tipo;
        bool conCalculo;
        double antes;
        const char* alfaAntes;
        const char* valor;
        double nume;
        const char* alfa;
    };
    const Caso casos[] = {
        {'A', false, 5, "x", "hola", 5, "hola"},
        {'F', false, 0, "", "01-02-2016", 0, "01-02-2016"},
        {'N', false, 5, "", "1.234,56789", 1234.5679, ""},
        {'D', false, 5, "", "1,123456789", 1.1235, ""},
        {'X', false, 5, "", "1,123456789", 1.123456789, ""},
        {'n', false, 5, "", "  ", 0, ""},
        {'P', false, 5, "", "abc", 5, ""},
        {'N', true, 5, "F", "0", 0, ""},
        {'N', true, 5, "F", "", 0, ""},
        {'N', true, 5, "F", "7", 7, "F"},
        {'N', false, 5, "F", "0", 0, "F"},
        {'N', true, 0, "F", "abc", 0, ""},
        {'L', true, 5, "F", "9", 5, "F"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(1, c.tipo) + " " + c.valor);
        CampoImpreso campo = Campo(c.tipo, c.antes, QString::fromLatin1(c.alfaAntes), c.conCalculo);
        AsignarValorCampo(campo, QString::fromLatin1(c.valor));
        EXPECT_DOUBLE_EQ(campo.ValorNume, c.nume);
        EXPECT_EQ(campo.ValorAlfa, QString::fromLatin1(c.alfa));
    }
    CampoImpreso grande = Campo('N', 5);
    EXPECT_THROW(AsignarValorCampo(grande, u"1.000.000.000.000.000,00"_qs), ErrorSistema);
    AsignarValorCampo(grande, 2.34567);
    EXPECT_DOUBLE_EQ(grande.ValorNume, 2.3457);
    CampoImpreso texto = Campo('A', 0);
    AsignarValorCampo(texto, Importe::desdeCentimos(-1250));
    EXPECT_EQ(texto.ValorAlfa, u"-12,5");
}

// The shortcut from a number to money gives exactly what the money type's own conversion gives.
TEST(ImporteDeDouble, IgualQueLaConversionDelTipo) {
    QList<double> valores = {0,
                             1e-20,
                             0.00005,
                             -0.00005,
                             2.345,
                             1.005,
                             0.1 + 0.2,
                             1234.5600000000002,
                             9999999999.9999,
                             1e10,
                             123456789012.34,
                             -0.125,
                             259.2576,
                             1.0 / 3,
                             2.0 / 3,
                             0.000049999999999};
    for (int i = -200000; i <= 200000; i += 37)
        valores << i / 100.0 << i * 0.01 * 0.21 << i / 10000.0 + 0.00005 << i * 1.1;
    for (const double v : valores) {
        SCOPED_TRACE(v);
        EXPECT_EQ(ImporteDeDouble(v), Importe::desdeDouble(v).value());
    }
    EXPECT_THROW(ImporteDeDouble(1e20), ErrorSistema);
}
