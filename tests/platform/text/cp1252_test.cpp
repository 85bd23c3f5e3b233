#include "platform/text/cp1252.h"

#include "apoyo/tabla_cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, TextosEspanoles) {
    const QString texto = QString::fromUtf8("Año €5 «Peña» ç Ü");
    const QByteArray bytes = CodificarCp1252(texto);
    EXPECT_EQ(bytes, QByteArray("A\xF1o \x80" "5 \xABPe\xF1" "a\xBB \xE7 \xDC"));
    EXPECT_EQ(DecodificarCp1252(bytes), texto);
}

// Where the page is not Latin-1: each byte of 0x80-0x9F is its own character, both ways.
TEST(Cp1252, BytesQueNoSonLatin1) {
    for (const ByteCp1252& c : kTablaCp1252Alta) {
        SCOPED_TRACE(c.byte);
        const QByteArray byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(DecodificarCp1252(byte), QString(QChar(c.caracter)));
        EXPECT_EQ(CodificarCp1252(QString(QChar(c.caracter))), byte);
        EXPECT_TRUE(RepresentableEnCp1252(QChar(c.caracter)));
        EXPECT_EQ(CodigoCp1252(QChar(c.caracter)), c.byte);
    }
}

// Every byte decodes to one character and encodes back to itself, undefined ones included.
TEST(Cp1252, TodosLosBytesIdaYVuelta) {
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos += static_cast<char>(b);
    const QString texto = DecodificarCp1252(todos);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(texto[0xE9], QChar(0x00E9));
    EXPECT_EQ(CodificarCp1252(texto), todos);
    EXPECT_TRUE(RepresentableEnCp1252(texto));
}

// Outside the page the nearest character is written, "?" only where nothing fits.
TEST(Cp1252, CaracterMasCercano) {
    struct Caso { const char* texto; QByteArray esperado; };
    const Caso casos[] = {
        {"Łódź Wałęsa", "L\xF3" "dz Wal" "esa"},
        {"ĄĆĘŃŚŹŻ ąćęńśźż", "ACENSZZ acenszz"},
        {"Őrség Űrhajó Čapek Řeka", "Ors\xE9g Urhaj\xF3 Capek Reka"},
        {"Şişli Ţară Țară", "Sisli Tara Tara"},
        {"Ørsted Ǿ Đorđe Ħ ı", "\xD8rsted \xD8 \xD0ord" "e H i"},
        {"3 − 2 ‐ 1 ‒ 0 ― x", "3 - 2 - 1 - 0 \x97 x"},
        {"１２３ ＡＢＣ ａｂｃ", "123 ABC abc"},
        {"a\u2009b\u202Fc\u3000d\u2003e", "a b c d e"},
        {"μ ℓ ² ⁴", "\xB5 l \xB2 4"},
        {"˘ ﬁ 中", "? ? ?"},
        {"Jose\u0301 \U0001F600", "Jose? ??"}, // the width kept
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(CodificarCp1252(texto), c.esperado);
        EXPECT_EQ(CodificarCp1252(texto).size(), texto.size());
    }
    EXPECT_EQ(CodigoCp1252(QChar(0x0141)), 'L');
    EXPECT_EQ(CodigoCp1252(QChar(0x4E2D)), '?');
}

// What is exact and what only has a nearest character: a name must read back as itself.
TEST(Cp1252, Representable) {
    struct Caso { const char* texto; bool esperado; };
    const Caso casos[] = {
        {"", true}, {"/home/año/Datos €", true}, {"Œuvre “x” – ™", true},
        {"Łódź", false}, {"Jose\u0301", false}, {"3 − 2", false}, {"１", false},
        {"\U0001F600", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(RepresentableEnCp1252(QString::fromUtf8(c.texto)), c.esperado);
    }
    EXPECT_FALSE(RepresentableEnCp1252(QChar(0x0101)));
}
