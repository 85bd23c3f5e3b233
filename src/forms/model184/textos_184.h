#pragma once

// A page's stored row as the texts of its boxes, and back: what the window shows and saves and
// what the draft prints, on the same rules.

#include "forms/model184/almacen_184.h"
#include "forms/model184/comprobaciones_184.h"

#include <QDate>

// The boxes of a row as shown: amounts "#,##0.00" (the participation percentage "0.0000"),
// numbers and texts as stored, dates "dd-mm-yyyy", Null as empty.
Textos184 TextosDeFila184(int hoja, const Fila184& fila);
// The texts of a page's boxes into a row: numbers read with the decimal comma and thousands
// points, 0 when empty or no number; a blank date is Null; texts as typed. Boxes not given are
// left out of the row (they keep their stored value when it is saved).
Fila184 FilaDeTextos184(int hoja, const Textos184& textos, long contador = 0);
// A cleared page: empty texts, "0" in whole-number boxes and "0,00" in amounts; the cover with
// type of entity and main activity "1" and today's date of signature; a member resident, still a
// member on 31 December and a member all the days of the year (366 in 2016).
Textos184 TextosIniciales184(int hoja, const QDate& hoy, int anyo = 2016);

// The cover of a code that has none stored, as the window proposes it: the cleared cover with
// the taxpayer's NIF, telephone, name, address and contact person, cut to the boxes' widths; the
// telephone by its digits (CifrasTelefono), whole.
Textos184 CaratulaPropuesta184(const QString& codigo, const QDate& hoy);
// The code's return as the window shows it: the stored rows, with the cover proposed when none
// is stored yet. Nothing is stored. What the draft prints and the file holds.
Declaracion184 DeclaracionMostrada184(const BaseDatos& db, const QString& codigo,
                                      const QDate& hoy);
// A return is stored from its first save on, whichever page it is: the cover proposed is stored
// with the first record or the import, which keep the member count and the net turnover on it.
// False when the code had its cover.
bool GuardarCaratulaSiFalta184(BaseDatos& db, const QString& codigo, const QDate& hoy);
