#pragma once

#include "listings/resumen_liquidaciones.h"
#include "platform/report/informe.h"

// The settlements summary as a one-page report: the taxpayer's quarters per model, the yearly
// informative returns made or pending, and, for a civil partnership, its partners' detail.

// The page: every text placed from the page's corner, as the blank data sheets are.
Informes::Informe InformeResumenLiquidaciones(const ResumenLiquidaciones& resumen);

// "Resumen liquidaciones" of the main window: the taxpayer chosen in the browse grid, its
// summary read and shown in the preview. Database errors go to the error reporter, which may
// have the reading run again.
void ListadoLiquidaciones();

// Registers the summary with the main window's options.
void RegistrarResumenLiquidaciones();
