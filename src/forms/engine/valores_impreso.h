#pragma once

#include "platform/text/cantidad_exacta.h"
#include "platform/text/importe.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// Conversions between the values of a form's boxes, money and texts, shared by the definition
// language, the special functions and the recalculation.

// The text without blanks at either end; only the blank counts, as box texts are compared.
QStringView Recortar(QStringView texto);
inline bool EstaEnBlanco(QStringView texto) {
    return Recortar(texto).isEmpty();
}

// A person's name as the forms write it: the surnames, then ", " and the name when there is one
// ("PEÑA RUIZ, ANA"; without a second surname "GARCIA, ANA", never "GARCIA , ANA"). The agency's
// files want the parts separated by blanks only ("PEÑA RUIZ ANA"): `soloBlancos`.
inline QString ApellidosYNombre(const QString& apellido1, const QString& apellido2, const QString& nombre,
                                bool soloBlancos = false) {
    QString r = Recortar(apellido1).toString();
    if (!EstaEnBlanco(apellido2)) r += u' ' + Recortar(apellido2).toString();
    if (!EstaEnBlanco(nombre))
        r += (soloBlancos ? QStringLiteral(" ") : QStringLiteral(", ")) + Recortar(nombre).toString();
    return soloBlancos ? r.simplified() : r;
}
// A person named name first, as the representatives' boxes write it: the parts that are not
// blank, trimmed and joined by single blanks ("Ana García", never "Ana García ").
inline QString NombreYApellidos(const QString& nombre, const QString& apellido1,
                                const QString& apellido2) {
    return ApellidosYNombre(nombre, apellido1, apellido2, true);
}

// A number converted to money: the nearest ten-thousandth, as the money type converts a double.
// Raises error 6 when it does not fit.
Importe ImporteDeDouble(double valor);
// "In currency": converted to money, four decimals.
inline double EnMoneda(double valor) {
    return ImporteDeDouble(valor).aDouble();
}
// A box value as the exact decimal it shows, for products and percentages computed exactly.
// Raises error 6 when it is no finite number.
CantidadExacta Exacto(double valor);
// "In cents": rounded once to the cent from the exact value, halves away from zero. A product or
// a percentage is computed over Exacto values, never over doubles, and comes here.
inline double EnCentimos(const CantidadExacta& valor) {
    return valor.alCentimo().aDouble();
}

// A number as the program writes it in a text: decimal comma, no thousands points ("-12,5").
QString TextoDeNumero(double valor);

// A field of a record as text: Null gives an empty text, numbers as TextoDeNumero, dates
// "dd/mm/yyyy", Yes/No "Verdadero" or "Falso".
QString TextoDeValor(const QVariant& valor);
