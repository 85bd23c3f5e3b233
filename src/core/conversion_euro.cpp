#include "core/conversion_euro.h"

#include "platform/text/formato.h"

namespace {

using Entero128 = __int128;

// The quotient rounded to the nearest integer, halves away from zero (divisor > 0).
Entero128 DividirRedondeando(Entero128 dividendo, Entero128 divisor) {
    const Entero128 mitad = divisor / 2;
    return dividendo >= 0 ? (dividendo + mitad) / divisor : -((-dividendo + mitad) / divisor);
}

// The floor of the quotient (divisor > 0).
Entero128 DividirPorDefecto(Entero128 dividendo, Entero128 divisor) {
    Entero128 cociente = dividendo / divisor;
    if (dividendo % divisor != 0 && dividendo < 0) --cociente;
    return cociente;
}

} // namespace

namespace ConversionEuro {

Importe PesetasAEuros(Importe pesetas) {
    // cents = ten-thousandths of pesetas × 100 / 10000 × 1000 / 166386
    const Entero128 centimos =
        DividirRedondeando(Entero128(pesetas.diezmilesimas()) * 10, kMilesimasPorEuro);
    return Importe::desdeCentimos(static_cast<int64_t>(centimos));
}

int64_t EurosAPesetas(Importe euros) {
    // pesetas = ten-thousandths of euros / 10000 × 166386 / 1000, plus a half, floored
    constexpr Entero128 kEscala = Entero128(Importe::kEscala) * 1000;
    return static_cast<int64_t>(DividirPorDefecto(
        Entero128(euros.diezmilesimas()) * kMilesimasPorEuro + kEscala / 2, kEscala));
}

QString TextoEuros(const QString& pesetas) {
    return ImporteConMiles(PesetasAEuros(LeerImporte(pesetas).value_or(Importe())));
}

QString TextoPesetas(const QString& euros) {
    // Exact as a double: the boxes hold at most twelve characters.
    return FormatearNumero(
        static_cast<double>(EurosAPesetas(LeerImporte(euros).value_or(Importe()))), u"#,##0");
}

} // namespace ConversionEuro
