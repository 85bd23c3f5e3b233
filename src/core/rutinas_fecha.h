#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// Month lengths and leap years. The month or year may come as a date, a number or a text, as the
// fields the callers read them from hold them. "Today" and "the current year" come from the
// program's clock.

// The days of a month: 31, 30, 29 or 28; 0 when the month cannot be told.
int DiasDelMes();                   // this month
int DiasDelMes(const QDate& fecha); // the date's month in the date's year
int DiasDelMes(double mes);         // 1 to 12 (rounded) in the current year; else 0
// A date day first ("01-02-2016"), a number ("2"), or an English month name or abbreviation,
// by its first three letters ("Feb", "Sept", "February"); the current year unless a date says
// otherwise.
int DiasDelMes(const QString& mes);
// A date, a number or a text, as above; anything else gives 0.
int DiasDelMes(const QVariant& mes);
inline int DiasDelMes(int mes) {
    return DiasDelMes(static_cast<double>(mes));
}

// The days of a quarter (1 to 4) of a year, by its months' own lengths: the first quarter of a
// leap year has 91.
int DiasDelTrimestre(int anio, int trimestre);

// Whether a year is a leap year (the Gregorian rule). A year from 0 to 29 stands for 2000 plus
// that number and one from 30 to 99 for 1900 plus it; a year outside 0 to 9999 is false.
bool EsBisiesto(int anio);
bool EsBisiesto(const QDate& fecha);
// A date text gives its year; a number text is the year; anything else is false.
bool EsBisiesto(const QString& anio);
bool EsBisiesto(const QVariant& anio);
