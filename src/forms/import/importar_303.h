#pragma once

#include "forms/import/importar_modelo.h"

class BaseDatos;
class ImpresoCargado;
class PasoImportacion;
struct ImportacionImpreso;

// The FROM and WHERE of the entries of a period, for the taxpayer code and the months (bound twice,
// in that order): the general, agricultural and simplified regimes, by month of the entry date,
// or of the collection date for an entry under the cash criterion. A missing key counts as not
// being under it.
QString Seleccion303(qsizetype meses);

// The intra-community acquisitions (expenses of class "B" or "C" whose VAT is deducted) among the
// entries of desde (its FROM and WHERE, bound to parametros) whose VAT no income entry among them
// charges, each as the user knows it: neither the counterpart made from it nor one typed by hand
// for it (the same quota, or one that covers several).
QStringList AdquisicionesSinContrapartida(const BaseDatos& db, const QString& desde,
                                          const QVariantList& parametros, PasoImportacion& paso);

// The VAT return 303 from the entries of the period: output VAT by rate and surcharge, the
// reverse-charge and corrected amounts, the deductible VAT by kind of purchase, the amount to
// compensate carried from the period before, the kind of period; for quarterly filers the
// simplified-regime pages, and in the fourth quarter the yearly information. Models 310 and 311
// come here too and fill nothing.
void Importar303(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, const PeriodoImportacion& periodo, bool mensual,
                 PasoImportacion& paso);
