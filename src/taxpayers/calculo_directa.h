#pragma once

#include "platform/text/importe.h"

#include <QString>
#include <QStringList>

// The quarterly income-tax instalments of a direct-estimation activity (the card Directa), over
// the texts of the card's fields Cmp(0) to Cmp(56). Blank fields count as 0; a text that is not
// a number raises the runtime's type mismatch (13) and an amount too large the overflow (6); the
// fields written before the failure keep their new texts.

inline constexpr int kCamposDirecta = 57;

// Whether a direct-estimation activity's stored method (its Regimen) is the normal one: the
// hard-to-justify allowance is the simplified method's alone (art. 30.2.4.ª LIRPF). An activity
// without a method stated is simplified, as a new card says.
inline bool EstimacionNormal(const QString& regimen) {
    return regimen.trimmed().compare(u"N", Qt::CaseInsensitive) == 0;
}

// The card's fields by number; quarter k (1 to 4) of a group is its first field plus k - 1.
enum CampoDirecta : int {
    kDirTipoActividad = 0,
    kDirCodigoPostal = 4,
    kDirModalidad = 7,
    kDirCoeficiente = 8,
    kDirIngreso1 = 9,
    kDirGastos1 = 13,
    kDirDificil1 = 17,
    kDirDiferencia1 = 21,
    kDirImporte1 = 25,
    kDirRetencion1 = 29,
    kDirCuota1 = 33,
    kDirAgrIngreso1 = 37,
    kDirAgrImporte1 = 41,
    kDirAgrRetencion1 = 45,
    kDirAgrCuota1 = 49,
};

// What the hard-to-justify expenses of the four quarters may add up to in a year.
Importe TopeGastosDificilJustificacion();

// An instalment rate for income with the Ceuta and Melilla deduction (art. 68.4 of the income-tax
// law): the rate reduced by 60 %, 8 % for 20 % and 0,8 % for 2 % (art. 110.2 of the income-tax
// regulation as worded from 2015 on).
Importe TantoCeutaMelilla(Importe tanto);

// The coefficient of expenses hard to justify that an activity applies: its card's in the
// simplified method, none in the normal one. Every figure of the activity's yield (its quarterly
// totals, its statement, its 130) takes it from here.
Importe CoeficienteGastosAplicable(const QString& regimen, Importe coeficienteGastos);

// The allowance for expenses hard to justify of a positive net yield: the coefficient's share,
// rounded once to the cent, at most what is left of the yearly limit (resto), which it uses up.
// None for a yield or a coefficient not above 0.
Importe GastoDificilJustificacion(Importe neto, Importe coeficiente, Importe& resto);

// The instalment rate: 8 % for premises whose postal code (more than one character) begins "51"
// or "52" (Ceuta and Melilla), else 20 %.
Importe TipoPagoFraccionado(const QString& codigoPostal);

// The four business quarters, in quarter order: the difference N of income and expenses, the
// hard-to-justify expenses J = N × coefficient / 100 (0 when N is not positive) within what the
// earlier quarters of this run left of the yearly cap, the net yield, the instalment before
// withholdings and the instalment, neither below 0.
void CalActEmp(QStringList& campos);

// The agricultural quarter of a field (income 37 to 40 or withholdings 45 to 48): 2 % of the
// income, and that less the withholdings, not below 0.
void CalActAgr(QStringList& campos, int campo);

// Every derived figure of the card from what it shows: the business quarters (CalActEmp) and
// the four agricultural ones. The group a card's type closes holds 0,00, so its figures are 0,00.
// Throws as CalActEmp.
QStringList CifrasDirecta(const QStringList& campos);
// Whether field n is one of the card's derived figures.
bool CampoDerivadoDirecta(int n);
