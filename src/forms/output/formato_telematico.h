#pragma once

#include <QString>

// The agency's fixed-width text of one field from a value written with the decimal comma: "A"
// text in capitals without accents, "N" digits with an "N" in front of a negative, "D", "Y", "X"
// and "C" digits with the decimals implied, "%", "P" and "P1" percentages, "T" a telephone number
// in digits. The number format of the writers ("0.000") turns "N" into "D" with two decimals
// taken from the field's length.
QString FormatoCampoTelematico(const QString& valor, QString tipo, int longitud, int decimales,
                               const QString& formato, const QString& modelo);

// A number as the writers read it from a box: "1234,5" (decimal comma, no thousands), as few
// digits as the value needs.
QString NumeroComoTexto(double valor);
