#include "platform/text/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, TextosEspanoles) {
    const QString texto = QString::fromUtf8("Año €5 «Peña» ç Ü");
    const QByteArray bytes = CodificarCp1252(texto);
    EXPECT_EQ(bytes, QByteArray("A\xF1o \x80" "5 \xABPe\xF1" "a\xBB \xE7 \xDC"));
    EXPECT_EQ(DecodificarCp1252(bytes), texto);
}

// Every byte decodes to one character and encodes back to itself, undefined ones included.
TEST(Cp1252, TodosLosBytesIdaYVuelta) {
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos += static_cast<char>(b);
    const QString texto = DecodificarCp1252(todos);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(texto[0x80], QChar(0x20AC));
    EXPECT_EQ(texto[0x9F], QChar(0x0178));
    EXPECT_EQ(texto[0xE9], QChar(0x00E9));
    EXPECT_EQ(CodificarCp1252(texto), todos);
}

TEST(Cp1252, FueraDeLaPaginaEsInterrogacion) {
    EXPECT_EQ(CodificarCp1252(QString::fromUtf8("a\u0101b\u4e2d")), QByteArray("a?b?"));
    EXPECT_FALSE(RepresentableEnCp1252(QChar(0x0101)));
    EXPECT_TRUE(RepresentableEnCp1252(QChar(0x20AC)));
    EXPECT_EQ(CodigoCp1252(QChar(0x2014)), 0x97);
}
