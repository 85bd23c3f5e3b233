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

// The format by which the field layer (core/capa_campo.h) checks what comes into the box's edit
// box and reads it when it is left: "N" an amount with sign ("D"), "P" an amount without sign
// ("P"), "D" and "X" numbers without sign of two and five decimals ("U"), "n" digits ("n"), "A"
// text ("A") and "F" a date ("F"), each as long as the box's characters allow (a number's
// integer digits are those its decimals leave; at most 99); any other type none.
QString FormatoDeCapa(const CampoImpreso& campo);
