#pragma once

#include "platform/text/importe.h"

#include <QString>
#include <cstdint>

// The conversion between pesetas and euros at the fixed rate of 166,386 pesetas to the euro.
namespace ConversionEuro {

// Pesetas in thousandths per euro: 166,386.
inline constexpr int64_t kMilesimasPorEuro = 166386;

// Pesetas to euros, rounded once to the cent from the exact quotient, halves away from zero.
Importe PesetasAEuros(Importe pesetas);
// Euros to whole pesetas, halves up: the whole part of euros × 166,386 + 0,5.
int64_t EurosAPesetas(Importe euros);

// The same between the converter's boxes: the typed text of one side (empty or not a number
// counting 0) to the shown text of the other, "#,##0.00" euros and "#,##0" pesetas.
QString TextoEuros(const QString& pesetas);
QString TextoPesetas(const QString& euros);

} // namespace ConversionEuro
