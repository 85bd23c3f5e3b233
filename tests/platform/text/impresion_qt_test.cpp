#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

// Qt's text in a failed comparison reads as the text: quoted, accents as they are, line breaks
// and other control characters escaped; a list as its texts.
TEST(ImpresionQt, TextosComoTexto) {
    struct Caso {
        std::string impreso;
        const char* esperado;
    };
    const Caso casos[] = {
        {::testing::PrintToString(QStringLiteral("Año 2016: «Sí»")), R"("Año 2016: «Sí»")"},
        {::testing::PrintToString(QString()), R"("")"},
        {::testing::PrintToString(QStringLiteral("línea\r\n\t\"dicha\"\\")),
         R"("línea\r\n\t\"dicha\"\\")"},
        {::testing::PrintToString(QString(QChar(1))), R"("\x01")"},
        {::testing::PrintToString(QStringList{QStringLiteral("uno"), QStringLiteral("dós")}),
         R"({ "uno", "dós" })"},
        {::testing::PrintToString(QByteArray("NIF\n00000000T")), R"("NIF\n00000000T")"},
        {::testing::PrintToString(QChar(u'ñ')), "'ñ' (U+00F1)"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.impreso, c.esperado);
}

// The failure of a comparison of two texts names both as text.
TEST(ImpresionQt, ComparacionFallidaMuestraLosTextos) {
    const QString esperado = QStringLiteral("Año");
    const QString obtenido = QStringLiteral("Ano");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(esperado, obtenido), R"(Which is: "Año")");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(esperado, obtenido), R"(Which is: "Ano")");
}
