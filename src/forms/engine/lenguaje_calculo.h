#pragma once

#include "forms/engine/definicion_calculo.h"
#include "platform/text/importe.h"

#include <QChar>
#include <QString>
#include <QStringView>

class ImpresoCargado;
class RegistroDatos;

// The evaluators of the box definition language, over the open form. Each comes in two forms:
// over the definition's text, as the rest of the program calls them, and over the definition
// read at load time, as the recalculation calls them; both give the same results.

// A formula body ("N+01010-01011"): terms applied strictly left to right, "N" keeps the result
// from going below zero. A "D" box keeps every decimal; every other type is rounded to cents.
// Its own errors (a reference that is not a number or lies outside the form) are reported here,
// and the result is then 0.
double CalcularFormula(const ImpresoCargado& impreso, QStringView cuerpo, QChar tipoCampo);
double CalcularFormula(const ImpresoCargado& impreso, const Formula& formula, QChar tipoCampo);

// A condition chain with its mark ("X01005P|01006B"): the mark when every link holds, one blank
// otherwise.
QString EvaluarCondicion(const ImpresoCargado& impreso, QStringView cadena);
QString EvaluarCondicion(const ImpresoCargado& impreso, const Condicion& condicion);

// A percentage default ("%01003N0,2", "%01003NC01004"): base times rate in money, rounded to
// cents; flag "N" never negative.
Importe CalcularPorcentaje(const ImpresoCargado& impreso, QStringView texto);
Importe CalcularPorcentaje(const ImpresoCargado& impreso, const Porcentaje& porcentaje);

// A year default's last character: "S" the clock's year, "0" the fiscal year, 1 to 9 the fiscal
// year's digits with that many blanks between them. Error 13 for any other character.
QString ValorEjercicio(QChar caracter);

// The taxpayer's name as the forms (ApellidosYNombre) and the agency's files (NombreTelematico,
// soloBlancos) write it. On forms a legal person, whose whole name is in Apellido1, has the comma
// before its legal form as a blank; the files keep a company's name whole.
QString NombreDelContribuyente(const RegistroDatos& contribuyente, bool soloBlancos = false);

// A taxpayer datum: "098" the taxpayer's name; in models 303, 340 and 115 the period marks "65",
// "66", "45" and "46"; otherwise field names and "@" literals joined by "+", optionally followed
// by "|" and a condition. Only the list is cut to numCar characters and trimmed.
QString DatoContribuyente(const ImpresoCargado& impreso, int numCar, QStringView cuerpo);
