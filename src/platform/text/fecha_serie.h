#pragma once

#include <QDate>
#include <QDateTime>

// Dates as the original runtime held them in numbers: whole days since 30 December 1899, the
// time of day as the fraction. Only the years 100 to 9999 have a serial.
inline const QDate kOrigenFechaSerie(1899, 12, 30);

// The wall-clock date and time of a serial number, without any time zone (the hour that summer
// time skips is a time like any other). The integer part is the day and the fraction the time
// from that day's midnight, also before the origin: -1.25 is 29-12-1899 06:00. A serial outside
// the years 100 to 9999, or no number at all, gives an invalid QDateTime, which the callers refuse
// with their conversion error.
QDateTime FechaDesdeSerie(double serie);
double SerieDesdeFecha(const QDateTime& fecha);
