#include "core/conversion_euro.h"

#include <gtest/gtest.h>

// Pesetas to euros: the exact quotient rounded once to the cent; shown with thousands.
TEST(ConversionEuro, PesetasAEuros) {
    struct Caso {
        const char* pesetas;
        const char* euros;
    };
    const Caso casos[] = {
        {"1000", "6,01"},    {"166", "1,00"}, {"167", "1,00"},
        {"1", "0,01"},       {"0", "0,00"},   {"", "0,00"},
        {"83193", "500,00"}, {"83", "0,50"},  {"999999999999", "6.010.121.043,83"},
        {"abc", "0,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pesetas);
        EXPECT_EQ(ConversionEuro::TextoEuros(QString::fromLatin1(c.pesetas)),
                  QString::fromLatin1(c.euros));
    }
}

// Euros to pesetas: the whole part of euros × 166,386 + 0,5. The notes' and coins' values are
// the ones printed on the reference table.
TEST(ConversionEuro, EurosAPesetas) {
    struct Caso {
        const char* euros;
        const char* pesetas;
    };
    const Caso casos[] = {
        {"1", "166"},      {"0,50", "83"},    {"500", "83.193"},
        {"200", "33.277"}, {"100", "16.639"}, {"50", "8.319"},
        {"20", "3.328"},   {"10", "1.664"},   {"5", "832"},
        {"2", "333"},      {"0,20", "33"},    {"0,10", "17"},
        {"0,05", "8"},     {"0,02", "3"},     {"0,01", "2"},
        {"0,03", "5"},     {"", "0"},         {"0,00", "0"},
        {"-1", "-166"},    {"1,2345", "205"}, {"999999999999", "166.385.999.999.834"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.euros);
        EXPECT_EQ(ConversionEuro::TextoPesetas(QString::fromLatin1(c.euros)),
                  QString::fromLatin1(c.pesetas));
    }
}
