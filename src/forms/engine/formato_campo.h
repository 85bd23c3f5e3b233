#pragma once

#include <QString>

struct CampoImpreso;

// The display text of a box by its type, trimmed: "N" and "P" "#,##0.00" (empty when it reads as
// 0), "D" "0.00", "X" "0.00000", "n" "#" (empty for 0), "A" the text, "F" the text read as a date
// and shown "dd-mm-yyyy", as dates are typed and read (a text that is not a date as it is); any
// other type nothing.
QString FormatoCampo(const CampoImpreso& campo);

// Whether the box shows nothing, as FormatoCampo(campo) being empty, without formatting the
// number when the answer is plain.
bool CampoSinValor(const CampoImpreso& campo);
