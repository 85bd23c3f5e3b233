#pragma once

#include <QString>

class ImpresoCargado;
class PasoImportacion;
struct FuenteImportacion;
struct ImportacionImpreso;

// The non-residents' income return 210 from the taxpayer's non-resident income record: the
// imputed income of an urban property (income type "02") accrued on 31 December 2015, the
// taxpayer and its representatives, and the date of signing. The form's definitions work the
// quota out when the window recalculates.

// The euro's ISO 4217 code, the currency of every amount of the return.
inline constexpr char16_t kDivisaEuro210[] = u"978";

// The section of the 210 in the import of the summaries. One return declares one income: with
// several records the last one (in the order they were entered) is imported, and the user is told
// how many were left out. Without any record the user is told there is nothing to import.
void Importar210(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso);

// What the user is told when a taxpayer has more records than the one imported.
QString AvisoRentasNoImportadas210(int registros);
