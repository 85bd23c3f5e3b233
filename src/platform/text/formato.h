#pragma once

#include "platform/text/importe.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

// Spanish formatting and reading of numbers and dates, as the program always shows them: decimal
// comma, "." between thousands, dates day first. Never the machine's locale.
//
// Number patterns follow the usual format codes: "0" a digit always shown, "#" a digit shown when
// significant, "," between digit codes groups thousands, "." marks the decimals, "%" multiplies by
// a hundred, "\x" and "..." are literals, and up to three sections separated by ";" serve positive,
// negative and zero values. "Standard", "Fixed", "Percent", "Currency" and "General Number" are
// named patterns. Rounding is half away from zero.
QString FormatearNumero(double valor, QStringView patron);
QString FormatearImporte(Importe importe, QStringView patron);

// The amount patterns the program uses.
inline QString ImporteConMiles(Importe importe) {
    return FormatearImporte(importe, u"#,##0.00");
}

// Date patterns: d dd ddd dddd, m mm mmm mmmm (minutes after an hour code), yy yyyy, h hh, n nn,
// s ss; "/" is the date separator ("/" in Spanish), other characters are literals. "Short Date"
// (dd/mm/yyyy) and "Long Date" ("lunes, 1 de febrero de 2016") are named patterns.
QString FormatearFecha(const QDateTime& fecha, QStringView patron);
QString FormatearFecha(const QDate& fecha, QStringView patron);

// The program's date text: "dd-mm-yyyy".
inline QString TextoFecha(const QDate& fecha) {
    return FormatearFecha(fecha, u"dd-mm-yyyy");
}

// Spanish names, lower case, as the long date writes them; 1-based. Empty out of range.
QString NombreMesMinusculas(int mes);
QString NombreDiaSemana(int diaSemana); // 1 Monday .. 7 Sunday

// Reading typed numbers: optional blanks, a sign in front, digits with "." between thousands
// (ignored), "," before the decimals. "1.234.567,89" is 1234567.89. Anything else gives nothing.
std::optional<double> LeerNumero(QStringView texto);
// The same, exactly, for money: more than four decimals round to the ten-thousandth.
std::optional<Importe> LeerImporte(QStringView texto);
inline bool EsNumerico(QStringView texto) {
    return LeerNumero(texto).has_value();
}

// Reading typed dates: day, month and optionally year, separated by "-", "/" or ".". A missing
// year takes anioPorDefecto; a two-digit year 00-29 is 2000-2029 and 30-99 is 1930-1999. An
// impossible date gives nothing.
std::optional<QDate> LeerFecha(QStringView texto, int anioPorDefecto);
