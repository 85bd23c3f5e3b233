#include "platform/text/importe.h"

#include <gtest/gtest.h>

namespace {

Importe I(const char* texto) {
    return Importe::desdeTexto(QString::fromLatin1(texto)).value();
}

} // namespace

// Rounding of money amounts: half away from zero at the cent.
TEST(Importe, RedondeaAlCentimo) {
    struct Caso {
        const char* entrada;
        const char* esperado;
    };
    const Caso casos[] = {
        {"2.345", "2.35"},  {"-2.345", "-2.35"}, {"2.3449", "2.34"}, {"0.005", "0.01"},
        {"1.235", "1.24"},  {"-1.235", "-1.24"}, {"1.2349", "1.23"}, {"-0.0049", "0"},
        {"-0.005", "-0.01"}, {"12.5", "12.5"},   {"0", "0"},         {"99.995", "100"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(RedondearImporte(I(c.entrada)).texto(), c.esperado);
    }
}

// Program text in and out, with the limits of the type.
TEST(Importe, TextoDePrograma) {
    struct Caso {
        const char* entrada;
        std::optional<int64_t> diezmilesimas;
    };
    const Caso casos[] = {
        {"1234.5678", 12345678},
        {"-0.5", -5000},
        {" 7 ", 70000},
        {".25", 2500},
        {"+3", 30000},
        {"0.00005", 1},  // half away from zero at the fifth decimal
        {"-0.00005", -1},
        {"922337203685477.5807", INT64_MAX},
        {"922337203685477.5808", std::nullopt},
        {"", std::nullopt},
        {"1,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        const auto i = Importe::desdeTexto(QString::fromLatin1(c.entrada));
        ASSERT_EQ(i.has_value(), c.diezmilesimas.has_value());
        if (i) {
            EXPECT_EQ(i->diezmilesimas(), *c.diezmilesimas);
        }
    }
    EXPECT_EQ(Importe::desdeDiezmilesimas(INT64_MIN).texto(), "-922337203685477.5808");
    EXPECT_EQ(I("-12.3400").texto(), "-12.34");
}

// Doubles come in through their decimal digits: 2.345 is 2.3450, never 2.3449.
TEST(Importe, DesdeDouble) {
    EXPECT_EQ(Importe::desdeDouble(2.345)->diezmilesimas(), 23450);
    EXPECT_EQ(Importe::desdeDouble(-1.005)->diezmilesimas(), -10050);
    EXPECT_EQ(Importe::desdeDouble(0.1 + 0.2)->diezmilesimas(), 3000);
    EXPECT_EQ(Importe::desdeDouble(1e-9)->diezmilesimas(), 0);
    EXPECT_FALSE(Importe::desdeDouble(1e300).has_value());
    EXPECT_FALSE(Importe::desdeDouble(std::nan("")).has_value());
    EXPECT_EQ(RedondearImporte(*Importe::desdeDouble(2.345)).texto(), "2.35");
}

TEST(Importe, Aritmetica) {
    EXPECT_EQ((I("0.1") + I("0.2")).texto(), "0.3");
    EXPECT_EQ((I("10") - I("10.01")).texto(), "-0.01");
    EXPECT_EQ((I("3.3333") * 3).texto(), "9.9999");
    // Product of two amounts rounds at the ten-thousandth, half away from zero.
    EXPECT_EQ((I("1.0001") * I("0.5")).texto(), "0.5001");
    EXPECT_EQ((I("-1.0001") * I("0.5")).texto(), "-0.5001");
    EXPECT_EQ((I("123456789.12") * I("21")).texto(), "2592592571.52");
    EXPECT_LT(I("-1"), I("0.0001"));
    EXPECT_EQ(-I("5"), I("-5"));
}

TEST(Importe, RedondearDecimal) {
    EXPECT_DOUBLE_EQ(RedondearDecimal(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(RedondearDecimal(-1.005, 2), -1.01);
    EXPECT_DOUBLE_EQ(RedondearDecimal(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(RedondearDecimal(0.125, 2), 0.13);
    EXPECT_DOUBLE_EQ(RedondearDecimal(1234.5678, 3), 1234.568);
}
