#pragma once

#include "platform/text/importe.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <functional>

// The amounts the entry generators propose, without a window: the split of a total into base,
// VAT and surcharge, the daily shares of a period's income, the days of the periodic entries and
// the monthly depreciation rows.

// A total split into base, VAT quota and surcharge quota; total is the one the split reached:
// base + VAT + surcharge always make total + withholding.
struct AjusteBase {
    Importe base;
    Importe iva;
    Importe recargo;
    Importe total;
};

// Fits the base so that base + VAT + surcharge give total + withholding to the cent; a negative
// total, a credit note, is fitted as the invoice with the sign turned. A total that no base
// reaches (the rounding of the quotas skips some sums) moves one cent: towards the sum the fitting
// found, or the other way when that one is no sum either; failing both, it becomes the sum found.
// Rates in percent.
AjusteBase AjustarBase(Importe total, Importe retencion, Importe porcentajeIva,
                       Importe porcentajeRecargo);

// One working day of the daily income.
struct FilaDiaria {
    QDate fecha;
    Importe base;
    Importe iva;
    Importe recargo;
    Importe porcentaje; // the weekday's share, in percent
    Importe total;
};

// A whole number from 0 to 300: the random change of a day, in hundredths of a percent.
using SorteoDiario = std::function<int()>;

// Shares the period's income out over the days from inicio to fin (both included) that are not
// holidays (the "ddmm," list kept with the taxpayer), by the weekday shares (Monday first), moves
// each day up or down by the drawn change in turn, and reconciles the days with the total in date
// order: a day that would pass what is left takes what is left, and whatever remains at the end
// lands on the last day; a day whose total no base reaches (AjustarBase moves it a cent) has the
// cent taken back by another day, so that the days add up to the amount. No rows when the period
// is empty or every day is a holiday.
QVector<FilaDiaria> RepartoDiario(const QDate& inicio, const QDate& fin, const QString& fiestas,
                                  const std::array<Importe, 7>& porcentajes, Importe importe,
                                  Importe porcentajeIva, Importe porcentajeRecargo,
                                  const SorteoDiario& sorteo);

// The clock-seeded draw of the program: a fresh generator per generation.
SorteoDiario SorteoDelReloj();

// One month of the periodic entries.
struct FilaPeriodica {
    QDate fecha;
    Importe base;
    Importe iva;
    Importe recargo;
    Importe total;
    Importe retencion;
};

// One row for each ticked month (January first) on the day given, lowered to the month's last
// day; the same amounts in every row, the total as AjustarBase leaves it. No rows for a day below
// 1.
QVector<FilaPeriodica> GenerarPeriodicos(int dia, const std::array<bool, 12>& meses, Importe total,
                                         Importe retencion, Importe porcentajeIva,
                                         Importe porcentajeRecargo);

// A capital good and its depreciation of each month of the year.
struct BienAmortizable {
    QString descripcion;
    QString nifProveedor;
    std::array<Importe, 12> importes{};
};

struct FilaAmortizacion {
    QDate fecha; // the month's last day
    QString descripcion;
    QString nifProveedor;
    Importe importe;
};

// One row per good and month whose amount is not 0: the goods in the order given, each one's
// months in order.
QVector<FilaAmortizacion> GenerarAmortizaciones(const QVector<BienAmortizable>& bienes);
