#pragma once

#include <QString>

class ImpresoCargado;
struct CampoImpreso;
struct ContextoImpreso;

// The period as a default "T" shows it in the recalculation and the edit box: as chosen, except
// in the window of model 349 ("T349"), where a one-character period becomes "0A" for the year and
// the quarter followed by "T" otherwise.
QString PeriodoDefecto(const ContextoImpreso& contexto);

// The period as a default "T" shows it when the form is loaded: trimmed and in capitals; in model
// 349, for a taxpayer whose IvaMensual is "No", "0A" for the year and the period followed by "T"
// otherwise, and for any other taxpayer a one-character period with "0" in front.
QString PeriodoAlCargar(const ContextoImpreso& contexto);

// The two halves of the period as model 111 shows them: "1" the quarter or the month's first
// digit; "2" "T" for a quarter or the month's last digit.
QString PartePeriodo(const QString& periodo, QChar parte);

// The value a box without a stored value starts with when the form is loaded, from its
// definition: a taxpayer datum or a default. Raises the evaluators' errors, and error 13 when a
// numeric box's default is not a number.
void ValorInicialCampo(ImpresoCargado& impreso, CampoImpreso& campo);
