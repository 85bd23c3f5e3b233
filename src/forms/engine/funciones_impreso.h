#pragma once

#include "forms/engine/definicion_calculo.h"

#include <QString>
#include <QStringView>

class ImpresoCargado;

// The special functions of kind "E": a numbered computation over other boxes and the taxpayer's
// settings. Each comes over the body's text ("006-01010,01011,01012") and over the body read at
// load time. Some codes also write other boxes (003 the accessibility and number of its first
// box, 004 the quota, rest, rate and tax boxes, 005 its count boxes, 052 its box). A code not
// listed gives 0, or an empty text. A missing argument raises error 9.
double CalcularFuncionEspecial(ImpresoCargado& impreso, QStringView cuerpo);
double CalcularFuncionEspecial(ImpresoCargado& impreso, const FuncionEspecial& funcion);

// The text codes: 000 the text of a box, 099 how a positive amount is paid, 999 a box's text or
// the bank account under a condition.
QString CalcularFuncionTexto(const ImpresoCargado& impreso, QStringView cuerpo);
QString CalcularFuncionTexto(const ImpresoCargado& impreso, const FuncionEspecial& funcion);
