#include "platform/text/cantidad_exacta.h"

#include "platform/error_sistema.h"
#include "platform/text/decimal.h"

#include <cmath>
#include <limits>

namespace {

using Entero = __int128;

// Kept so far below the numerator's limit that rounding can scale a remainder by ten thousand.
constexpr Entero kDecimalesMaximos = 30;

constexpr Entero Potencia10(Entero exponente) {
    Entero r = 1;
    for (Entero i = 0; i < exponente; ++i)
        r *= 10;
    return r;
}

constexpr Entero kDenominadorMaximo = Potencia10(kDecimalesMaximos);

Entero Absoluto(Entero v) {
    if (v == std::numeric_limits<Entero>::min()) Importe::desbordamiento();
    return v < 0 ? -v : v;
}

Entero Mcd(Entero a, Entero b) {
    a = Absoluto(a);
    b = Absoluto(b);
    while (b != 0) {
        const Entero r = a % b;
        a = b;
        b = r;
    }
    return a;
}

Entero Por(Entero a, Entero b) {
    Entero r = 0;
    if (__builtin_mul_overflow(a, b, &r)) Importe::desbordamiento();
    return r;
}

Entero Mas(Entero a, Entero b) {
    Entero r = 0;
    if (__builtin_add_overflow(a, b, &r)) Importe::desbordamiento();
    return r;
}

// Ten-thousandths that already are the double (most box values): no need to read its digits.
std::optional<int64_t> DiezmilesimasExactas(double valor) {
    if (!(std::fabs(valor) < 1e11)) return std::nullopt;
    const double escalado = std::nearbyint(valor * Importe::kEscala);
    if (escalado / Importe::kEscala != valor) return std::nullopt;
    return static_cast<int64_t>(escalado);
}

} // namespace

CantidadExacta::CantidadExacta(Importe importe)
    : CantidadExacta(fraccion(importe.diezmilesimas(), Importe::kEscala)) {}

CantidadExacta CantidadExacta::fraccion(Entero numerador, Entero denominador) {
    if (denominador == 0)
        throw ErrorSistema(kErrorDivisionPorCero, QStringLiteral("División por cero"));
    if (denominador < 0) {
        numerador = Por(numerador, -1);
        denominador = Por(denominador, -1);
    }
    const Entero mcd = Mcd(numerador, denominador);
    CantidadExacta c;
    c.numerador_ = numerador / mcd;
    c.denominador_ = denominador / mcd;
    if (c.denominador_ > kDenominadorMaximo) Importe::desbordamiento();
    return c;
}

std::optional<CantidadExacta> CantidadExacta::desdeDouble(double valor) {
    if (!std::isfinite(valor)) return std::nullopt;
    if (const auto diezmilesimas = DiezmilesimasExactas(valor))
        return CantidadExacta(Importe::desdeDiezmilesimas(*diezmilesimas));
    const NumeroDecimal n =
        NumeroDecimal::desdeDoubleCompleto(valor).redondeado(static_cast<int>(kDecimalesMaximos));
    const QString digitos = n.entero + n.fraccion;
    if (digitos.size() > 38) return std::nullopt;
    Entero numerador = 0;
    for (const QChar d : digitos)
        numerador = numerador * 10 + d.digitValue();
    if (n.negativo) numerador = -numerador;
    return fraccion(numerador, Potencia10(n.fraccion.size()));
}

Importe CantidadExacta::redondeado(int64_t unidades) const {
    const Entero cociente = numerador_ / denominador_;
    const Entero resto = numerador_ % denominador_;
    const Entero escalado = resto * unidades; // |resto| < denominador, far from the limit
    Entero parte = escalado / denominador_;
    const Entero sobra = escalado % denominador_;
    if (2 * Absoluto(sobra) >= denominador_) parte += numerador_ < 0 ? -1 : 1;
    const Entero total = Mas(Por(cociente, unidades), parte);
    if (total > std::numeric_limits<int64_t>::max() || total < std::numeric_limits<int64_t>::min())
        Importe::desbordamiento();
    return Importe::desdeDiezmilesimas(static_cast<int64_t>(total)) * (Importe::kEscala / unidades);
}

Importe CantidadExacta::alCentimo() const {
    return redondeado(100);
}

Importe CantidadExacta::aImporte() const {
    return redondeado(Importe::kEscala);
}

double CantidadExacta::aDouble() const {
    return static_cast<double>(numerador_) / static_cast<double>(denominador_);
}

CantidadExacta operator+(const CantidadExacta& a, const CantidadExacta& b) {
    const Entero mcd = Mcd(a.denominador_, b.denominador_);
    return CantidadExacta::fraccion(
        Mas(Por(a.numerador_, b.denominador_ / mcd), Por(b.numerador_, a.denominador_ / mcd)),
        Por(a.denominador_ / mcd, b.denominador_));
}

CantidadExacta operator-(const CantidadExacta& a, const CantidadExacta& b) {
    return a + -b;
}

CantidadExacta CantidadExacta::operator-() const {
    CantidadExacta c = *this;
    c.numerador_ = Por(numerador_, -1);
    return c;
}

CantidadExacta operator*(const CantidadExacta& a, const CantidadExacta& b) {
    // Cross reduction first, so that the products stay as small as the result.
    const Entero d1 = Mcd(a.numerador_, b.denominador_); // at least 1: denominators are
    const Entero d2 = Mcd(b.numerador_, a.denominador_); // never zero
    return CantidadExacta::fraccion(Por(a.numerador_ / d1, b.numerador_ / d2),
                                    Por(a.denominador_ / d2, b.denominador_ / d1));
}

CantidadExacta operator/(const CantidadExacta& a, const CantidadExacta& b) {
    return a * CantidadExacta::fraccion(b.denominador_, b.numerador_);
}
