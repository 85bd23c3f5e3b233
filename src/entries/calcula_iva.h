#pragma once

#include "entries/campos_movimiento.h"
#include "platform/text/importe.h"

#include <optional>

// The invoice total typed mark of field 20: "0|0" while the total follows from the VAT lines,
// "1|1" once the user has left the total with a value other than 0.
inline const QString kTotalCalculado = QStringLiteral("0|0");
inline const QString kTotalTecleado = QStringLiteral("1|1");

// The amounts of one VAT line.
struct ImportesLinea {
    Importe base;
    Importe cuota;
    Importe cuotaRecargo;
    Importe suma() const { return base + cuota + cuotaRecargo; }
};

// A base and its quotas: the base times each rate (in percent), rounded once to cents.
ImportesLinea LineaDeBase(Importe base, Importe porcentajeIva, Importe porcentajeRecargo);

// The base worked back from the sum of base and quotas: the target over 1 + both rates (the
// divisor kept to four decimals), rounded to cents. Nothing when the rates leave nothing to divide
// by.
std::optional<Importe> BaseDesdeTotal(Importe objetivo, Importe porcentajeIva,
                                      Importe porcentajeRecargo);

// Moves the base a cent at a time until base and quotas add up to the target: up while they fall
// short, down while they pass it, lowering only before the 20th pass, so that a target that no
// base reaches (the rounding of the quotas skips a cent) ends on the base just above it. A credit
// note is the invoice with the sign turned: a negative target is fitted on its magnitude and the
// line takes the sign back. A zero target fits nothing.
ImportesLinea AjustarLinea(Importe base, Importe objetivo, Importe porcentajeIva,
                           Importe porcentajeRecargo);

// Keeps the amounts of an entry consistent after field n changed: the quotas of the line that n
// belongs to, the base of line 1 worked back from the total, and the total from the lines while
// it was not typed. Works on the field texts only; results are written as "0.00".
void CalculaIva(CamposMov& campos, QString& totalTecleado, int n);

// Whether the field is one whose change runs the computation when it is left: the total, the
// withholding, the rates, the bases and the surcharge rates (never a quota).
bool DisparaCalculoIva(int campo);
// The deductible flags, which run it when they change from a non-empty value.
bool EsFlagDeducible(int campo);
