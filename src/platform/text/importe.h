#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

// An exact money amount: a signed count of ten-thousandths (four decimals), the currency type of
// the databases. Sums and differences are exact; a product of two amounts is rounded to the
// ten-thousandth, half away from zero. Every operation whose result does not fit raises the
// runtime's overflow error (6, "Desbordamiento"), never a wrapped value.
class Importe {
public:
    static constexpr int64_t kEscala = 10000;
    static constexpr long kErrorDesbordamiento = 6;

    constexpr Importe() = default;

    static constexpr Importe desdeDiezmilesimas(int64_t valor) {
        Importe i;
        i.valor_ = valor;
        return i;
    }
    static constexpr Importe desdeCentimos(int64_t centimos) { return escalado(centimos, 100); }
    static constexpr Importe desdeEntero(int64_t euros) { return escalado(euros, kEscala); }
    // The nearest ten-thousandth, half away from zero, of the shortest decimal that reads back as
    // the same double (the digits a person wrote: 2.345 is 2.3450, 123456789012.3456 keeps its
    // last digit); a double outside the range of the type gives nothing.
    static std::optional<Importe> desdeDouble(double valor);
    // Plain program text: optional sign, digits, optionally "." and decimals ("-2.345"). More than
    // four decimals round to the ten-thousandth. Anything else gives nothing. The Spanish typed
    // form ("1.234,56") is read by LeerImporte in formato.h.
    static std::optional<Importe> desdeTexto(QStringView texto);

    constexpr int64_t diezmilesimas() const { return valor_; }
    double aDouble() const { return static_cast<double>(valor_) / kEscala; }
    // Plain program text without trailing zeros: "2.35", "-0.5", "12".
    QString texto() const;

    constexpr bool esCero() const { return valor_ == 0; }

    constexpr Importe operator-() const { return Importe() - *this; }
    // An amount that would overflow keeps its value.
    constexpr Importe& operator+=(Importe o) {
        int64_t r = 0;
        if (__builtin_add_overflow(valor_, o.valor_, &r)) desbordamiento();
        valor_ = r;
        return *this;
    }
    constexpr Importe& operator-=(Importe o) {
        int64_t r = 0;
        if (__builtin_sub_overflow(valor_, o.valor_, &r)) desbordamiento();
        valor_ = r;
        return *this;
    }
    friend constexpr Importe operator+(Importe a, Importe b) { return a += b; }
    friend constexpr Importe operator-(Importe a, Importe b) { return a -= b; }
    friend constexpr Importe operator*(Importe a, int64_t n) {
        int64_t r = 0;
        if (__builtin_mul_overflow(a.valor_, n, &r)) desbordamiento();
        return desdeDiezmilesimas(r);
    }
    friend constexpr Importe operator*(int64_t n, Importe a) { return a * n; }
    // Product of two amounts (units by price), rounded to the ten-thousandth.
    friend Importe operator*(Importe a, Importe b);

    friend constexpr auto operator<=>(Importe, Importe) = default;
    friend constexpr bool operator==(Importe, Importe) = default;

    // Raises the overflow error.
    [[noreturn]] static void desbordamiento();

private:
    static constexpr Importe escalado(int64_t valor, int64_t factor) {
        int64_t r = 0;
        if (__builtin_mul_overflow(valor, factor, &r)) desbordamiento();
        return desdeDiezmilesimas(r);
    }

    int64_t valor_ = 0;
};

Q_DECLARE_METATYPE(Importe)

// The one rounding of money to cents: half away from zero on the last two of the four decimals.
// 2.345 gives 2.35, -2.345 gives -2.35, 2.3449 gives 2.34, -0.0049 gives 0.
constexpr Importe RedondearImporte(Importe importe) {
    const int64_t v = importe.diezmilesimas();
    const int64_t resto = v % 100;
    int64_t redondeado = v - resto;
    // Never beyond the range: the last whole cents lie 7 and 8 ten-thousandths inside it.
    if (resto >= 50)
        redondeado += 100;
    else if (resto <= -50)
        redondeado -= 100;
    return Importe::desdeDiezmilesimas(redondeado);
}

// A double rounded to a given number of decimals, half away from zero on its shortest decimal
// form (15 significant digits), so that 1.005 gives 1.01 as a person expects.
double RedondearDecimal(double valor, int decimales);
