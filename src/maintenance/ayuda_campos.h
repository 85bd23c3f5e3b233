#pragma once

#include <QString>

class VentanaMantenimiento;

// The help texts of the fields, kept in the program's INI file (RUK16.INI in the year folder):
// one section per window name, one key per field index, at most 249 characters, "|" for a line
// break.

// The text under the window's section and key, line breaks in place; empty when there is none.
QString LeerTextoAyuda(const QString& ventana, const QString& clave);

// The help text for the window's help label: seven blanks (room for the marker image, shown only
// while there is a text) and the text; empty when there is none.
QString TextoAyuda(VentanaMantenimiento& ventana, const QString& clave);
