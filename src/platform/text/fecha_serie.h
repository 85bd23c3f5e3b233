#pragma once

#include <QDate>
#include <QDateTime>

// Dates as the original runtime held them in numbers: whole days since 30 December 1899, the
// time of day as the fraction.
inline const QDate kOrigenFechaSerie(1899, 12, 30);

// The wall-clock date and time of a serial number, in the given time spec.
QDateTime FechaDesdeSerie(double serie, Qt::TimeSpec spec = Qt::LocalTime);
double SerieDesdeFecha(const QDateTime& fecha);
