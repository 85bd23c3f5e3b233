#pragma once

#include "entries/campos_movimiento.h"

// The invoice total typed mark of field 20: "0|0" while the total follows from the VAT lines,
// "1|1" once the user has left the total with a value other than 0.
inline const QString kTotalCalculado = QStringLiteral("0|0");
inline const QString kTotalTecleado = QStringLiteral("1|1");

// Keeps the amounts of an entry consistent after field n changed: the quotas of the line that n
// belongs to, the base of line 1 worked back from the total, and the total from the lines while
// it was not typed. Works on the field texts only; results are written as "0.00".
void CalculaIva(CamposMov& campos, QString& totalTecleado, int n);

// Whether the field is one whose change runs the computation when it is left: the total, the
// withholding, the rates, the bases and the surcharge rates (never a quota).
bool DisparaCalculoIva(int campo);
// The deductible flags, which run it when they change from a non-empty value.
bool EsFlagDeducible(int campo);
