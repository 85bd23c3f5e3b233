#pragma once

#include "entries/renta_actividad.h"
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
using ColumnasResumen = ColumnasRenta;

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
    // The activity's card: its coefficient applies in the simplified method alone.
    Importe coeficienteGastos;
    QString regimen;
    // The stored model 130's results, by quarter; none when it has none stored.
    std::vector<PagoFraccionado> pagos;
};

// A row of the statement: its text and its five amounts (the quarters and the year), each one
// empty where the statement leaves it blank. A row with neither is a blank line.
struct FilaActDirecta {
    QString texto;
    std::array<std::optional<Importe>, 5> importes;
};

// The rows as the statement prints them. Each entry counts what it adds to the activity's
// quarterly totals (RentaDeAsiento), and the totals, allowance and net yield are those of
// CalcularRendimiento: the statement shows the figures the card and the 130 read. Concept 0 or
// above 15 goes to a row "OTROS" after the side's fifteen.
std::vector<FilaActDirecta> FilasActDirecta(const std::vector<MovimientoLibro>& movimientos,
                                            const DatosActDirecta& datos);

// The allowance row's text: the coefficient as written, "5" or "7,5", and "% Gastos dif. just.".
QString TextoCoeficienteGastos(Importe coeficiente);
