#pragma once

#include "platform/text/importe.h"

#include <QStringList>

// The agricultural quota of an objective-estimation activity: one computation for the card
// Agrarias and for the accumulation of the bookkeeping entries, so both write the same figures.

// A quarter's figures. The 2 % of the income, the general 7 % reduction and the young-farmer
// 25 % are each taken from the 2 %, rounded to the cent.
struct CuotaAgraria {
    Importe tipo2;          // Tipo2Trimestre
    Importe reduccion;      // Reduccion
    Importe reduccionJoven; // ReduccionJoven
    Importe cuota;          // the 2 % less both reductions and the withholdings; may be negative
    // The quarter to pay, as the card shows it: never below 0.
    Importe aPagar() const { return cuota < Importe() ? Importe() : cuota; }
};

CuotaAgraria CalcularCuotaAgraria(Importe ingresos, Importe retenciones, bool jovenAgricultor);

// The fields of the card Agrarias that the quarter computation reads and writes.
enum CampoAgrarias : int {
    kAgrIndiceJovenes = 6,
    kAgrIngresos1 = 7,
    kAgrTipo2_1 = 11,
    kAgrReduccion1 = 15,
    kAgrReduccionJoven1 = 19,
    kAgrRetencion1 = 23,
    kAgrCuota1 = 27,
    kCamposAgrarias = 32,
};

// CalAgrarias: recomputes the quarter of an income field (7 to 10) or of a withholding field (23
// to 26) over the card's field texts. Blank fields count as 0; a text that is not an amount
// raises the runtime's type mismatch (13), an amount too large its overflow (6).
void CalAgrarias(QStringList& campos, int campo);
// The card's derived figures (each quarter's 2 %, reductions and quota to pay) of its income,
// withholdings and young-farmer flag as shown: the card with those figures written. Throws as
// CalAgrarias.
QStringList CifrasAgrarias(const QStringList& campos);
// Whether field n is one of the card's derived figures.
bool CampoDerivadoAgrario(int n);

// The year-end regularisation of an agricultural simplified-VAT activity (RegulaAgr): from the
// year's income, the activity's quota index and the supported quota.
struct RegularizacionAgraria {
    Importe devengada;    // income × index, rounded
    Importe unoPorCiento; // 1 % of the accrued quota, rounded
    Importe derivada;     // accrued − (supported + 1 %); may be negative
};

// indice: the VAT card's IndiceAgricola as shown ("0,12000"); blank or not a number counts as 0.
RegularizacionAgraria CalcularRegularizacionAgraria(Importe ingresos, Importe soportada,
                                                    const QString& indice);
