#pragma once

#include "listings/libro_registro.h"
#include "platform/text/importe.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The yield statement of a direct-estimation activity: income and expenses by concept and
// quarter, their totals and difference, the allowance for expenses hard to justify, the net
// yield before it, the instalments of model 130 and the withholdings suffered. Worked out from the
// activity's entries in exact amounts; the listing only lays the rows out.

// The quarter of an entry by the month alone, whatever its year: January to March 1, April to
// June 2, July to September 3, any other month 4.
int TrimestreDelMes(const QDate& fecha);

// The quarters 1 to 4 and the year, in that order.
using ColumnasResumen = std::array<Importe, 5>;

// The allowance for expenses hard to justify (art. 30.2.4.ª LIRPF): per quarter the coefficient's
// share of the difference, rounded once to the cent, none when negative, and at most 2.000,00
// over the quarters together; the year's worked out the same way from the yearly difference.
ColumnasResumen GastosDificilJustificacion(const ColumnasResumen& diferencias, Importe coeficiente);

// A stored instalment of model 130: its result (box 15) and its quarter.
struct PagoFraccionado {
    int trimestre = 0;
    Importe importe;
};

// What the statement reads besides the entries.
struct DatosActDirecta {
    // The taxpayer's concept names, concept 1 first; empty when it has none.
    std::array<QString, 15> ingresos;
    std::array<QString, 15> gastos;
    Importe coeficienteGastos;
    // The stored model 130's results, by quarter; none when it has none stored.
    std::vector<PagoFraccionado> pagos;
};

// A row of the statement: its text and its five amounts (the quarters and the year), each one
// empty where the statement leaves it blank. A row with neither is a blank line.
struct FilaActDirecta {
    QString texto;
    std::array<std::optional<Importe>, 5> importes;
};

// The rows as the statement prints them. An entry counts on the income side when its TipoIG is
// "I", else on the expense side; under regime "R" with its first line for income tax, at the
// invoice total (and, as an expense, its withholding); else by the base of each line for income
// tax. Concept 0 or above 15 goes to a row "OTROS" after the side's fifteen.
std::vector<FilaActDirecta> FilasActDirecta(const std::vector<MovimientoLibro>& movimientos,
                                            const DatosActDirecta& datos);

// The allowance row's text: the coefficient as written, "5" or "7,5", and "% Gastos dif. just.".
QString TextoCoeficienteGastos(Importe coeficiente);
