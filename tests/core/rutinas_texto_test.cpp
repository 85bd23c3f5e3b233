#include "core/rutinas_texto.h"

#include <gtest/gtest.h>

TEST(SepararTexto, Piezas) {
    struct Caso {
        const char* texto;
        char separador;
        QStringList piezas;
    };
    const Caso casos[] = {
        {"a|b|c", '|', {"a", "b", "c"}},
        {"x|", '|', {"x", ""}},
        {"a;b;", ';', {"a", "b", ""}},
        {";", ';', {"", ""}},
        {"a;;b", ';', {"a", "", "b"}},
        {"sin separador", ';', {"sin separador"}},
        {"", ';', {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(SepararTexto(QString::fromUtf8(c.texto), QLatin1Char(c.separador)), c.piezas);
    }
}

// Long texts split like short ones (they once silently gave nothing past 32,767 characters), and
// a hundred pieces is no limit.
TEST(SepararTexto, TextosLargos) {
    const QString largo = QString(20000, u'a') + u';' + QString(20000, u'b');
    const QStringList piezas = SepararTexto(largo, u';');
    ASSERT_EQ(piezas.size(), 2);
    EXPECT_EQ(piezas[1], QString(20000, u'b'));

    QStringList muchas;
    for (int i = 0; i < 250; ++i)
        muchas << QString::number(i);
    EXPECT_EQ(SepararTexto(muchas.join(u'|'), u'|'), muchas);
}

TEST(ReemplazarTexto, SinDistinguirMayusculas) {
    struct Caso {
        const char* texto;
        const char* buscar;
        const char* reemplazo;
        const char* esperado;
    };
    const Caso casos[] = {
        {"aXbx", "x", "y", "ayby"},
        {"abab", "b", "bb", "abbabb"}, // the replacement is not searched again
        {"aaa", "aa", "b", "ba"},      // left to right, no overlaps
        {" 12 34 5 ", " ", "", "12345"},
        {"PEÑA peña", "ñ", "n", "PEnA pena"},
        {"abc", "", "x", "abc"}, // nothing to find: unchanged
        {"", "a", "b", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(ReemplazarTexto(QString::fromUtf8(c.texto), QString::fromUtf8(c.buscar),
                                  QString::fromUtf8(c.reemplazo)),
                  QString::fromUtf8(c.esperado));
    }
}

TEST(QuitarCaracter, CambiaElTextoDelLlamador) {
    QString texto = QStringLiteral("1.234.567,89");
    EXPECT_EQ(QuitarCaracter(texto, u'.'), QStringLiteral("1234567,89"));
    EXPECT_EQ(texto, QStringLiteral("1234567,89"));
    QString mayusculas = QStringLiteral("aAa");
    EXPECT_EQ(QuitarCaracter(mayusculas, u'a'), QStringLiteral("A"));
}

// Form posts to the tax agency: Windows-1252 bytes, only letters and digits left as they are.
TEST(CodificarUrl, BytesDeLaPaginaDeCodigos) {
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    const Caso casos[] = {
        {"a b-1", "a+b%2D1"},
        {"Año", "A%F1o"},
        {"12,50 €", "12%2C50+%80"},
        {"-._*~", "%2D%2E%5F%2A%7E"},
        {"\t\n", "%09%0A"},
        {"AZaz09", "AZaz09"},
        {"", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(CodificarUrl(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado));
    }
}

TEST(TextoABytes, UnBytePorCaracter) {
    QByteArray bytes("anterior");
    TextoABytes(bytes, QString());
    EXPECT_EQ(bytes, QByteArray("anterior"));
    TextoABytes(bytes, QStringLiteral("Año 1"));
    EXPECT_EQ(bytes, QByteArray("A\xF1o+1"));
}

TEST(NombreDelMes, SoloDeUnoADoce) {
    struct Caso {
        int mes;
        const char* nombre;
    };
    const Caso casos[] = {{0, ""},           {1, "Enero"}, {9, "Septiembre"},
                          {12, "Diciembre"}, {13, ""},     {-1, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        EXPECT_EQ(NombreDelMes(c.mes), QString::fromUtf8(c.nombre));
    }
}
