#pragma once

#include "forms/import/importar_modelo.h"

class ImpresoCargado;
class PasoImportacion;
struct ImportacionImpreso;

// The Canary Islands IGIC returns. Models 420 and 421 work by quarter whatever the taxpayer's
// monthly VAT filing; model 425 covers the year. Reads go through paso (the reporter's retry).

// Model 420, the general regime's quarterly settlement, from the quarter's entries: bases and
// quotas by rate, the deductible IGIC, the amount to compensate carried from the previous
// quarter's negative result, and the year. Lines at a rate the form has no row for are named in
// a closing notice and added nowhere.
void Importar420(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, const PeriodoImportacion& periodo,
                 PasoImportacion& paso);

// Model 421, the simplified regime's quarterly return, from the taxpayer's simplified-regime IGIC
// activities: five activities have boxes of their own, the others count in the totals and are
// named in a closing notice.
void Importar421(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso);

// Model 425, the annual summary, from the stored 420 returns of the year and the IGIC
// activities; then the result pages are recalculated. Without any stored 420 or 421 the user is
// told there is nothing to import.
void Importar425(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso);
