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

// Whether a VAT rate is one of the year's (4, 10 and 21 %).
bool TipoIvaDelAnyo(Importe tanto);

// Whether the summary 390 has a box on both sides, output and deductible, for a line of an
// intra-community acquisition at this rate: at the year's rates; a credit note (abono) also at
// an earlier rate (7, 8, 16 or 18 %), as a modification of an operation at a rate no longer in
// force ([29]/[30]) and a rectification of the deduction.
bool AdquisicionConCasillas(Importe tanto, bool abono);

// What the intra-community acquisitions (expenses of class "B" or "C" whose VAT is deducted) among
// the entries of desde (its FROM and WHERE, bound to parametros) tell against their counterparts
// (income entries of the same classes), each acquisition as the user knows it. A counterpart is
// the one made from the acquisition, or one typed by hand: the same quota (the same supplier's
// invoice first), the same invoice with another quota, or one that covers several. An acquisition
// without VAT has nothing to charge. With soloTiposDelAnyo only the lines at the year's rates
// count, as the summary leaves the others out.
struct ContrapartidasRevisadas {
    QStringList sin;       // whose VAT no counterpart charges
    QStringList otraCuota; // charged with another quota: "…: deduce 210,00, devenga 100,00"
    QStringList repetidas; // charged twice: by the window's counterpart and one typed by hand
};
ContrapartidasRevisadas RevisarContrapartidas(const BaseDatos& db, const QString& desde,
                                              const QVariantList& parametros, bool soloTiposDelAnyo,
                                              PasoImportacion& paso);

// The paragraphs that name them, casillas saying where the form charges the VAT ("[10] y [11]").
QStringList AvisosContrapartidas(const ContrapartidasRevisadas& r, const QString& casillas);

// The lines of the intra-community acquisitions and their counterparts (classes "B" and "C",
// either side, marked and with a base or a quota) among the entries of desde at a rate the
// summary has no boxes for (AdquisicionConCasillas), each by date, invoice, side and rate.
QStringList AdquisicionesAOtroTipo(const BaseDatos& db, const QString& desde,
                                   const QVariantList& parametros, PasoImportacion& paso);

// The VAT return 303 from the entries of the period: output VAT by rate and surcharge, the
// reverse-charge and corrected amounts, the deductible VAT by kind of purchase, the amount to
// compensate carried from the period before, the kind of period; for quarterly filers the
// simplified-regime pages, and in the fourth quarter the yearly information. Models 310 and 311
// come here too and fill nothing.
void Importar303(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, const PeriodoImportacion& periodo, bool mensual,
                 PasoImportacion& paso);
