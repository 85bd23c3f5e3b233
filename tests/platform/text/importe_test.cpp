#include "platform/error_sistema.h"
#include "apoyo/apoyo.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

Importe I(const char* texto) {
    return Importe::desdeTexto(QString::fromLatin1(texto)).value();
}

constexpr Importe kMaximo = Importe::desdeDiezmilesimas(INT64_MAX);
constexpr Importe kMinimo = Importe::desdeDiezmilesimas(INT64_MIN);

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
    EXPECT_EQ(kMinimo.texto(), "-922337203685477.5808");
    // The lowest amount's own text reads back, in both forms.
    EXPECT_EQ(Importe::desdeTexto(kMinimo.texto()), kMinimo);
    EXPECT_EQ(LeerImporte(u"-922.337.203.685.477,5808"), kMinimo);
    EXPECT_FALSE(Importe::desdeTexto(u"-922337203685477.5809").has_value());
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
    // Large amounts keep the digits the double reads back as, not 15 of them.
    EXPECT_EQ(Importe::desdeDouble(123456789012.3456)->texto(), "123456789012.3456");
    EXPECT_EQ(Importe::desdeDouble(-98765432109.8765)->texto(), "-98765432109.8765");
    EXPECT_EQ(Importe::desdeDouble(1.23455)->texto(), "1.2346");
}

// Every operation that leaves the range raises the overflow error; at the edge it does not.
TEST(Importe, Desbordamiento) {
    const Importe diezmilesima = Importe::desdeDiezmilesimas(1);
    struct Caso {
        const char* nombre;
        std::function<Importe()> operacion;
        long error;
    };
    const Caso casos[] = {
        {"max + 244,0051", [&] { return kMaximo + Importe::desdeDiezmilesimas(2440051); }, 6},
        {"max + 0,0001", [&] { return kMaximo + diezmilesima; }, 6},
        {"min - 0,0001", [&] { return kMinimo - diezmilesima; }, 6},
        {"max += ",
         [&] {
             Importe i = kMaximo;
             return i += kMaximo;
         },
         6},
        {"min -= ",
         [&] {
             Importe i = kMinimo;
             return i -= kMaximo;
         },
         6},
        {"-min", [&] { return -kMinimo; }, 6},
        {"max * 2", [&] { return kMaximo * 2; }, 6},
        {"min * -1", [&] { return -1 * kMinimo; }, 6},
        {"max * max", [&] { return kMaximo * kMaximo; }, 6},
        {"max * 1,0001", [&] { return kMaximo * I("1.0001"); }, 6},
        {"centimos", [] { return Importe::desdeCentimos(INT64_MAX / 100 + 1); }, 6},
        {"centimos negativos", [] { return Importe::desdeCentimos(INT64_MIN / 100 - 1); }, 6},
        {"euros", [] { return Importe::desdeEntero(INT64_MAX / 10000 + 1); }, 6},
        {"euros negativos", [] { return Importe::desdeEntero(INT64_MIN / 10000 - 1); }, 6},
        // At the edge: no error.
        {"max + min", [&] { return kMaximo + kMinimo; }, 0},
        {"min + 0,0001", [&] { return kMinimo + diezmilesima; }, 0},
        {"-max", [&] { return -kMaximo; }, 0},
        {"max * 1", [&] { return kMaximo * I("1"); }, 0},
        {"min * 1", [&] { return kMinimo * 1; }, 0},
        {"euros al limite", [] { return Importe::desdeEntero(INT64_MAX / 10000); }, 0},
        {"redondeo al limite", [] { return RedondearImporte(kMaximo); }, 0},
        {"redondeo al limite negativo", [] { return RedondearImporte(kMinimo); }, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(NumeroError(c.operacion), c.error);
    }
    EXPECT_EQ(kMaximo + kMinimo, Importe::desdeDiezmilesimas(-1));
    EXPECT_EQ(Importe::desdeCentimos(-12), I("-0.12"));

    // A running total that would overflow keeps what it had summed.
    for (const bool resta : {false, true}) {
        Importe total = resta ? kMinimo : kMaximo;
        const Importe uno = Importe::desdeEntero(1);
        EXPECT_EQ(NumeroError([&] { return resta ? (total -= uno) : (total += uno); }), 6);
        EXPECT_EQ(total, resta ? kMinimo : kMaximo);
    }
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
