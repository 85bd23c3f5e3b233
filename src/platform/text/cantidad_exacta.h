#pragma once

#include "platform/text/importe.h"

#include <cstdint>
#include <optional>

// An exact rational quantity, for amounts computed from a base and a percentage or a ratio: the
// tax rule takes the exact product or quotient and rounds it once to the cent, which four
// decimals cannot hold in between (0,48 × 5,2 % is 0,02496, never 0,0250). The sign apart,
// numerator and denominator are kept reduced in 128 bits each (up to 2^128 - 1); a result beyond
// them raises the overflow error of the money type, a division by zero the runtime's error 11.
// The steps in between are wider, so only the result decides.
class CantidadExacta {
public:
    static constexpr long kErrorDivisionPorCero = 11;

    CantidadExacta() = default;
    CantidadExacta(int64_t entero);  // NOLINT: a whole number is exact
    CantidadExacta(Importe importe); // NOLINT: so is an amount

    // The shortest decimal that reads back as the same double, as a person wrote it: 5.2 is
    // 52/10, not the binary 5.20000000000000017763568394002504646778106689453125. Nothing for a
    // double that is not finite or too large.
    static std::optional<CantidadExacta> desdeDouble(double valor);

    // Rounded once to the cent, halves away from zero: the one rounding of a computed amount.
    Importe alCentimo() const;
    // Rounded to the ten-thousandth, halves away from zero.
    Importe aImporte() const;
    double aDouble() const;

    bool esCero() const { return numerador_ == 0; }
    bool esNegativo() const { return negativo_; }

    friend CantidadExacta operator+(const CantidadExacta& a, const CantidadExacta& b);
    friend CantidadExacta operator-(const CantidadExacta& a, const CantidadExacta& b);
    friend CantidadExacta operator*(const CantidadExacta& a, const CantidadExacta& b);
    friend CantidadExacta operator/(const CantidadExacta& a, const CantidadExacta& b);
    CantidadExacta operator-() const;
    friend bool operator==(const CantidadExacta& a, const CantidadExacta& b) = default;

private:
    using Magnitud = unsigned __int128;

    // Reduced; a zero denominator raises the division error.
    static CantidadExacta fraccion(bool negativo, Magnitud numerador, Magnitud denominador);
    Importe redondeado(int64_t unidades) const;

    bool negativo_ = false; // never for zero
    Magnitud numerador_ = 0;
    Magnitud denominador_ = 1; // never zero, shares no factor with the numerator
};
