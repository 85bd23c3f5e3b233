/*
 * Checks FormatoCampoTelematico on a table of cases. Each case gives a value, a type, a length, a
 * number of decimals, a format and a model, and compares the fixed-width text returned against the
 * expected text.
 */
#include "forms/output/formato_telematico.h"

#include <gtest/gtest.h>

// The agency's field texts: letters without accents in capitals, amounts with implied decimals
// and an "N" (or "-" for the Canary models) in front of a negative, percentages, telephones.
TEST(FormatoCampoTelematico, TextoDeCadaTipo) {
    struct Caso {
        const char* valor;
        const char* tipo;
        int longitud;
        int decimales;
        const char* formato;
        const char* modelo;
        const char* esperado;
    };
    // With format "0.000", type N writes the value times 100, zero-padded on the left: "1234,560"
    // gives 123456 in 17 places and "5,2" gives 00520. Format "#" writes no implied decimals, and
    // the dot in "1.234" is dropped. For P, an overlong result keeps its right end: "21" becomes
    // 02100, and at length 3 that is "100". "P1" with 2 decimals gives five characters. Type Y
    // puts a blank where a positive number's sign goes. Unreadable numbers give blanks for N,
    // zeros for P and "0" for T.
    const Caso casos[] = {
        {"ñandú", "A", 8, 0, "0.000", "303", "ÑANDU   "},
        {"Pérez", "A", 10, 0, "0.000", "303", "PEREZ     "},
        {"Muñoz Gil", "A", 5, 0, "0.000", "303", "MUÑOZ"},
        {"ÁLVAREZ PEÑA, Ángel", "A", 19, 0, "0.000", "340", "ALVAREZ PEÑA, ANGEL"},
        {"Nº 3ª ç€", "A", 8, 0, "0.000", "303", "N 3 Ç   "},
        // Capitals as typed keep their letter: Á, Ú and Ñ are not blanks.
        {"ÁLVAREZ NÚÑEZ Ç", "A", 16, 0, "0.000", "303", "ALVAREZ NUÑEZ Ç "},
        {"1", "A", 2, 0, "0.000", "303", "1 "},
        {"1234,560", "N", 17, 0, "0.000", "303", "00000000000123456"},
        {"-1234,560", "N", 17, 0, "0.000", "303", "N0000000000123456"},
        {"-1234,560", "N", 17, 0, "0.000", "420", "-0000000000123456"},
        {"", "N", 17, 0, "0.000", "303", "                 "},
        {"abc", "N", 17, 0, "0.000", "303", "                 "},
        {"21", "N", 5, 0, "0.000", "303", "02100"},
        {"5,2", "N", 5, 0, "0.000", "303", "00520"},
        {",12000", "X", 6, 0, "0.000", "303", "012000"},
        {"12", "N", 4, 0, "#", "303", "0012"},
        {"-12", "N", 4, 0, "#", "303", "N012"},
        {"1.234", "N", 6, 0, "#", "303", "001234"},
        {"12", "N", 4, 0, "#", "340", "0012"},
        {"5", "Y", 7, 0, "0.000", "303", " 000500"},
        {"-5", "Y", 7, 0, "0.000", "303", "N000500"},
        {"21", "%", 5, 0, "0.000", "303", "21,00"},
        {"21", "P", 5, 0, "0.000", "303", "02100"},
        {"21", "P", 3, 0, "0.000", "303", "100"},
        {"abc", "P", 5, 0, "0.000", "303", "00000"},
        {"12,5", "P1", 3, 2, "0.000", "303", "01250"},
        {"(91) 555-12.34", "T", 9, 0, "#", "303", "915551234"},
        {"abc", "T", 9, 0, "#", "303", "0"},
    };
    for (const Caso& c : casos) {
        // The trace shows the value and type, so a failing row can be found in the table.
        SCOPED_TRACE(std::string(c.valor) + " " + c.tipo);
        EXPECT_EQ(FormatoCampoTelematico(QString::fromUtf8(c.valor), QString::fromUtf8(c.tipo),
                                         c.longitud, c.decimales, QString::fromUtf8(c.formato),
                                         QString::fromUtf8(c.modelo)),
                  QString::fromUtf8(c.esperado));
    }
}
