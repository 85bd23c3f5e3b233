#pragma once

#include "platform/text/importe.h"

#include <QString>

// A number as decimal digits, the common ground of the formatting and rounding of doubles and of
// money amounts: a double is first taken to its 15 significant digits, as the original runtime
// did, so that rounding works on the digits a person reads and not on binary noise.
struct NumeroDecimal {
    bool negativo = false;
    QString entero = QStringLiteral("0"); // without leading zeros, "0" for none
    QString fraccion;                     // without trailing zeros

    static NumeroDecimal desdeDouble(double valor);
    // Every digit needed to read back the same double (at most 17 significant): 0.1 + 0.2 is
    // 0.30000000000000004, 123456789012.3456 keeps its last digit.
    static NumeroDecimal desdeDoubleCompleto(double valor);
    static NumeroDecimal desdeImporte(Importe importe);

    // Rounded to the given decimals, half away from zero.
    NumeroDecimal redondeado(int decimales) const;
    // Multiplied by 10 to the power n (n >= 0): the decimal point moves right.
    NumeroDecimal desplazado(int n) const;
    bool esCero() const;
    // Plain program text: "-1234.5".
    QString texto() const;
};
