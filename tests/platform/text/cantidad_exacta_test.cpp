#include "platform/error_sistema.h"
#include "apoyo/apoyo.h"
#include "platform/text/cantidad_exacta.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

CantidadExacta X(double valor) {
    return CantidadExacta::desdeDouble(valor).value();
}

} // namespace

// An amount from a base and a percentage or a ratio is the exact value rounded once to the cent;
// four decimals in between give a cent more in every row.
TEST(CantidadExacta, UnSoloRedondeoAlCentimo) {
    struct Caso {
        const char* calculo;
        CantidadExacta valor;
        const char* esperado;
    };
    const Caso casos[] = {
        {"0,48 x 5,2 %", X(0.48) * X(5.2) / 100, "0.02"},
        {"1,07 x 1,4 %", X(1.07) * X(1.4) / 100, "0.01"},
        {"13,50 x 97,37 %", X(13.50) * X(97.37) / 100, "13.14"},
        {"1,70 / 1,21", X(1.70) / X(1.21), "1.4"},
        {"-0,48 x 5,2 %", X(-0.48) * X(5.2) / 100, "-0.02"},
        {"0,50 x 1 % (half)", X(0.50) * X(1) / 100, "0.01"},
        {"-0,50 x 1 % (half)", X(-0.50) * X(1) / 100, "-0.01"},
        {"0,35 x 0,1 (half)", X(0.35) * X(0.1), "0.04"},
        {"1,005 x 1", X(1.005) * 1, "1.01"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.calculo);
        EXPECT_EQ(c.valor.alCentimo().texto(), c.esperado);
    }
    EXPECT_EQ((X(1.70) / X(1.21)).aImporte().texto(), "1.405");
    EXPECT_EQ((X(2) / X(3)).aImporte().texto(), "0.6667");
}

// The surcharge rates over every base up to 2.000,00 and a few large ones, against integer
// arithmetic.
TEST(CantidadExacta, BarridoDeRecargos) {
    for (const TasaRecargo& t : kTasasRecargo) {
        SCOPED_TRACE(t.tasa);
        int fallos = 0;
        auto comprobar = [&](int64_t centimos) {
            const CantidadExacta base(Importe::desdeCentimos(centimos));
            const Importe obtenido = (base * X(t.tasa) / 100).alCentimo();
            const Importe esperado = Importe::desdeCentimos(CentimosDeTasa(centimos, t.centesimas));
            if (obtenido != esperado && ++fallos <= 5)
                ADD_FAILURE() << centimos << " cents: " << obtenido.texto().toStdString()
                              << " instead of " << esperado.texto().toStdString();
        };
        for (int64_t c = -200000; c <= 200000; ++c)
            comprobar(c);
        for (int64_t c :
             {int64_t(123456789012345), int64_t(-99999999999999), int64_t(4611686018427)})
            comprobar(c);
    }
}

TEST(CantidadExacta, DesdeDouble) {
    EXPECT_EQ(X(0.1 + 0.2), X(0.30000000000000004));
    EXPECT_FALSE(X(0.1 + 0.2) == X(0.3));
    EXPECT_EQ(X(5.2) * 10, X(52));
    EXPECT_EQ(X(1e-300).alCentimo(), Importe());
    EXPECT_EQ(X(123456789012.3456).aImporte().texto(), "123456789012.3456");
    EXPECT_FALSE(CantidadExacta::desdeDouble(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(CantidadExacta::desdeDouble(std::nan("")));
    EXPECT_FALSE(CantidadExacta::desdeDouble(1e300));
}

// Box values read from long doubles carry 17 digits: their products and quotients need
// denominators of 31 digits and more, well inside 128 bits.
TEST(CantidadExacta, DoublesLargosDentroDeLos128Bits) {
    struct Caso {
        const char* calculo;
        std::function<CantidadExacta()> valor;
        const char* esperado;
    };
    const CantidadExacta a = X(0.30000000000000004);
    const CantidadExacta b = X(33.333333333333336);
    const Caso casos[] = {
        {"a x b", [&] { return a * b; }, "10"},
        {"a x b %", [&] { return a * b / 100; }, "0.1"},
        {"b / a", [&] { return b / a; }, "111.11"},
        {"a / b", [&] { return a / b; }, "0.01"},
        {"a x b + a", [&] { return a * b + a; }, "10.3"},
        {"-a x b", [&] { return -a * b; }, "-10"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.calculo);
        EXPECT_EQ(NumeroError([&] { EXPECT_EQ(c.valor().alCentimo().texto(), c.esperado); }), 0);
    }
}

// The edge of the 128 bits: 2^128 - 1 as numerator or denominator, either sign, and no further.
TEST(CantidadExacta, ElBordeDeLos128Bits) {
    // (2^32 - 1)(2^32 + 1)(2^64 + 1), the last as 274177 x 67280421310721.
    const CantidadExacta maximo = CantidadExacta(4294967295) * CantidadExacta(4294967297) *
                                  CantidadExacta(274177) * CantidadExacta(67280421310721);
    const CantidadExacta dosA62(int64_t(1) << 62);
    EXPECT_EQ(NumeroError([&] { (maximo + 1).esCero(); }), 6);
    EXPECT_EQ(NumeroError([&] { (-maximo - 1).esCero(); }), 6);
    EXPECT_EQ(NumeroError([&] { (dosA62 * dosA62 * 16).esCero(); }), 6);
    EXPECT_EQ(NumeroError([&] { (CantidadExacta(1) / maximo / 2).esCero(); }), 6);
    EXPECT_EQ(NumeroError([&] { (maximo / 3 * 2 * 2).esCero(); }), 6);
    EXPECT_EQ(NumeroError([&] {
                  EXPECT_EQ(maximo - (maximo - 1), CantidadExacta(1));
                  EXPECT_EQ(-maximo + maximo, CantidadExacta());
                  EXPECT_EQ(dosA62 * dosA62 * 8 / (dosA62 * dosA62 * 4), CantidadExacta(2));
                  EXPECT_TRUE((-maximo).esNegativo());
                  EXPECT_EQ((CantidadExacta(1) / maximo).alCentimo(), Importe());
                  EXPECT_EQ((CantidadExacta(-1) / maximo).aImporte(), Importe());
                  // The remainder times the cents passes 128 bits: rounding still sees it.
                  EXPECT_EQ(((maximo - 1) / maximo).alCentimo().texto(), "1");
                  EXPECT_EQ((-(maximo - 1) / maximo).aImporte().texto(), "-1");
                  EXPECT_EQ(((maximo - 1) / 2 / maximo).aImporte().texto(), "0.5");
                  // Either side of half a cent: maximo ends in 455, 55 past a multiple of 200.
                  const CantidadExacta debajo = (maximo - 55) / 200;
                  EXPECT_EQ((debajo / maximo).alCentimo().texto(), "0");
                  EXPECT_EQ(((debajo + 1) / maximo).alCentimo().texto(), "0.01");
                  EXPECT_EQ((-(debajo + 1) / maximo).alCentimo().texto(), "-0.01");
                  // A sum whose numerator passes 128 bits before it is reduced.
                  EXPECT_EQ(maximo / 2 + (maximo - 2) / 2, maximo - 1);
                  EXPECT_EQ((CantidadExacta(1) / maximo + CantidadExacta(1) / maximo).aDouble(),
                            2 / 340282366920938463463374607431768211455.0);
              }),
              0);
}

// Beyond money, the overflow error; over zero, the division error.
TEST(CantidadExacta, Errores) {
    EXPECT_EQ(NumeroError([] { X(1e15).alCentimo(); }), 6);
    EXPECT_EQ(NumeroError([] { X(-1e15).aImporte(); }), 6);
    EXPECT_EQ(NumeroError([] { (X(1e30) * X(1e30)).esCero(); }), 6);
    EXPECT_EQ(NumeroError([] { (X(1) / X(0)).esCero(); }), 11);
    EXPECT_EQ(NumeroError([] { X(922337203685477.5).aImporte(); }), 0);
    EXPECT_EQ(NumeroError([] { CantidadExacta(Importe::desdeDiezmilesimas(INT64_MIN)).aImporte(); }),
              0);
}
