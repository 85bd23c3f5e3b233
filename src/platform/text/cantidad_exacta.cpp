#include "platform/text/cantidad_exacta.h"

#include "platform/error_sistema.h"
#include "platform/text/decimal.h"

#include <cmath>
#include <limits>

namespace {

using Magnitud = unsigned __int128;

// A double is read to 30 decimals: far past any amount's, and a power of ten well inside the
// 128 bits.
constexpr int kDecimalesDouble = 30;
// The most decimal digits that always fit in 128 bits: 10^38 < 2^128.
constexpr int kDigitosMaximos = 38;

[[noreturn]] void DivisionPorCero() {
    throw ErrorSistema(CantidadExacta::kErrorDivisionPorCero, QStringLiteral("División por cero"));
}

Magnitud Potencia10(int exponente) {
    Magnitud r = 1;
    for (int i = 0; i < exponente; ++i)
        r *= 10;
    return r;
}

Magnitud MagnitudDe(int64_t v) {
    // -(v + 1) never overflows, even for the most negative value.
    return v < 0 ? static_cast<Magnitud>(-(v + 1)) + 1 : static_cast<Magnitud>(v);
}

Magnitud Mcd(Magnitud a, Magnitud b) {
    while (b != 0) {
        const Magnitud r = a % b;
        a = b;
        b = r;
    }
    return a;
}

Magnitud Por(Magnitud a, Magnitud b) {
    Magnitud r = 0;
    if (__builtin_mul_overflow(a, b, &r)) Importe::desbordamiento();
    return r;
}

Magnitud Mas(Magnitud a, Magnitud b) {
    Magnitud r = 0;
    if (__builtin_add_overflow(a, b, &r)) Importe::desbordamiento();
    return r;
}

// 256 bits: a product of two magnitudes, or a sum of two such products, before it is reduced.
struct Ancha {
    Magnitud alta = 0;
    Magnitud baja = 0;
};

Ancha Producto(Magnitud a, Magnitud b) {
    constexpr Magnitud kMitad = std::numeric_limits<uint64_t>::max();
    const Magnitud a0 = a & kMitad, a1 = a >> 64, b0 = b & kMitad, b1 = b >> 64;
    const Magnitud p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // The middle 64 bits with their carries: three numbers below 2^64 each.
    const Magnitud medio = (p00 >> 64) + (p01 & kMitad) + (p10 & kMitad);
    return {p11 + (p01 >> 64) + (p10 >> 64) + (medio >> 64), (medio << 64) | (p00 & kMitad)};
}

// A sum past 256 bits is past 128 after any reduction too: only a factor of a denominator
// divides it.
Ancha Suma(Ancha a, Ancha b) {
    Ancha r;
    r.baja = a.baja + b.baja;
    r.alta = Mas(Mas(a.alta, b.alta), r.baja < a.baja ? 1 : 0);
    return r;
}

bool Menor(Ancha a, Ancha b) {
    return a.alta != b.alta ? a.alta < b.alta : a.baja < b.baja;
}

// a - b, with a not below b.
Ancha Resta(Ancha a, Ancha b) {
    return {a.alta - b.alta - (a.baja < b.baja ? 1 : 0), a.baja - b.baja};
}

struct Division {
    Ancha cociente;
    Magnitud resto = 0;
};

Division Dividir(Ancha n, Magnitud d) {
    Division r;
    if (n.alta == 0) {
        r.cociente.baja = n.baja / d;
        r.resto = n.baja % d;
        return r;
    }
    // Bit by bit: the remainder stays below d, and a remainder whose doubling passes 128 bits
    // is above d, so subtracting d brings it back in.
    for (int i = 255; i >= 0; --i) {
        const bool pasa = (r.resto >> 127) != 0;
        const Magnitud bit = i >= 128 ? (n.alta >> (i - 128)) & 1 : (n.baja >> i) & 1;
        r.resto = (r.resto << 1) | bit;
        if (pasa || r.resto >= d) {
            r.resto -= d;
            if (i >= 128)
                r.cociente.alta |= Magnitud(1) << (i - 128);
            else
                r.cociente.baja |= Magnitud(1) << i;
        }
    }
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

CantidadExacta::CantidadExacta(int64_t entero)
    : negativo_(entero < 0), numerador_(MagnitudDe(entero)) {}

CantidadExacta::CantidadExacta(Importe importe)
    : CantidadExacta(fraccion(importe.diezmilesimas() < 0, MagnitudDe(importe.diezmilesimas()),
                              Importe::kEscala)) {}

CantidadExacta CantidadExacta::fraccion(bool negativo, Magnitud numerador, Magnitud denominador) {
    if (denominador == 0)
        DivisionPorCero();
    const Magnitud mcd = Mcd(numerador, denominador);
    CantidadExacta c;
    c.negativo_ = negativo && numerador != 0;
    c.numerador_ = numerador / mcd;
    c.denominador_ = denominador / mcd;
    return c;
}

std::optional<CantidadExacta> CantidadExacta::desdeDouble(double valor) {
    if (!std::isfinite(valor)) return std::nullopt;
    if (const auto diezmilesimas = DiezmilesimasExactas(valor))
        return CantidadExacta(Importe::desdeDiezmilesimas(*diezmilesimas));
    const NumeroDecimal n = NumeroDecimal::desdeDoubleCompleto(valor).redondeado(kDecimalesDouble);
    const QString digitos = n.entero + n.fraccion;
    if (digitos.size() > kDigitosMaximos) return std::nullopt;
    Magnitud numerador = 0;
    for (const QChar d : digitos)
        numerador = numerador * 10 + static_cast<Magnitud>(d.digitValue());
    return fraccion(n.negativo, numerador, Potencia10(static_cast<int>(n.fraccion.size())));
}

Importe CantidadExacta::redondeado(int64_t unidades) const {
    const Magnitud u = static_cast<Magnitud>(unidades);
    // The remainder's share of the units, halves away from zero; remainder times units may pass
    // 128 bits when the denominator is large.
    const Division parte = Dividir(Producto(numerador_ % denominador_, u), denominador_);
    Magnitud total = parte.cociente.baja; // below the units
    if (parte.resto >= denominador_ - parte.resto) ++total;
    total = Mas(Por(numerador_ / denominador_, u), total);
    const Magnitud limite = negativo_ ? MagnitudDe(std::numeric_limits<int64_t>::min())
                                      : MagnitudDe(std::numeric_limits<int64_t>::max());
    if (total > limite) Importe::desbordamiento();
    const int64_t valor = negativo_ ? static_cast<int64_t>(-static_cast<__int128>(total))
                                    : static_cast<int64_t>(total);
    return Importe::desdeDiezmilesimas(valor) * (Importe::kEscala / unidades);
}

Importe CantidadExacta::alCentimo() const {
    return redondeado(100);
}

Importe CantidadExacta::aImporte() const {
    return redondeado(Importe::kEscala);
}

double CantidadExacta::aDouble() const {
    const double v = static_cast<double>(numerador_) / static_cast<double>(denominador_);
    return negativo_ ? -v : v;
}

CantidadExacta operator+(const CantidadExacta& a, const CantidadExacta& b) {
    if (a.esCero()) return b;
    if (b.esCero()) return a;
    // Over the common factor of the denominators only: what the sum shares with them lies there.
    const CantidadExacta::Magnitud g = Mcd(a.denominador_, b.denominador_);
    const CantidadExacta::Magnitud da = a.denominador_ / g;
    const Ancha pa = Producto(a.numerador_, b.denominador_ / g);
    const Ancha pb = Producto(b.numerador_, da);
    Ancha t;
    bool negativo = a.negativo_;
    if (a.negativo_ == b.negativo_) {
        t = Suma(pa, pb);
    } else if (Menor(pa, pb)) {
        t = Resta(pb, pa);
        negativo = b.negativo_;
    } else {
        t = Resta(pa, pb);
    }
    if (t.alta == 0 && t.baja == 0) return CantidadExacta();
    const CantidadExacta::Magnitud g2 = g == 1 ? 1 : Mcd(Dividir(t, g).resto, g);
    const Division numerador = Dividir(t, g2);
    if (numerador.cociente.alta != 0) Importe::desbordamiento();
    CantidadExacta c;
    c.negativo_ = negativo;
    c.numerador_ = numerador.cociente.baja;
    c.denominador_ = Por(da, b.denominador_ / g2);
    return c;
}

CantidadExacta operator-(const CantidadExacta& a, const CantidadExacta& b) {
    return a + -b;
}

CantidadExacta CantidadExacta::operator-() const {
    CantidadExacta c = *this;
    c.negativo_ = !negativo_ && numerador_ != 0;
    return c;
}

CantidadExacta operator*(const CantidadExacta& a, const CantidadExacta& b) {
    if (a.esCero() || b.esCero()) return CantidadExacta();
    // Cross reduction first: the products are the reduced result, so only a result beyond the
    // 128 bits overflows.
    const CantidadExacta::Magnitud d1 = Mcd(a.numerador_, b.denominador_);
    const CantidadExacta::Magnitud d2 = Mcd(b.numerador_, a.denominador_);
    CantidadExacta c;
    c.negativo_ = a.negativo_ != b.negativo_;
    c.numerador_ = Por(a.numerador_ / d1, b.numerador_ / d2);
    c.denominador_ = Por(a.denominador_ / d2, b.denominador_ / d1);
    return c;
}

CantidadExacta operator/(const CantidadExacta& a, const CantidadExacta& b) {
    if (b.esCero())
        DivisionPorCero();
    CantidadExacta inversa;
    inversa.negativo_ = b.negativo_;
    inversa.numerador_ = b.denominador_;
    inversa.denominador_ = b.numerador_;
    return a * inversa;
}
