#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text helpers of the general routines.

// The pieces of a text between separators, in order. Empty pieces count: "a;b;" gives "a", "b"
// and an empty last piece; an empty text gives none. The number of items is the list's size.
QStringList SepararTexto(const QString& texto, QChar separador);

// Every occurrence of buscar, without regard to case, replaced, left to right; the search goes on
// after each replacement, so a replacement that contains the text found is not replaced again.
// An empty buscar leaves the text as it is.
QString ReemplazarTexto(const QString& texto, const QString& buscar, const QString& reemplazo);

// Removes every occurrence of the character (exact comparison) from the caller's text, and
// answers the result too.
QString QuitarCaracter(QString& texto, QChar caracter);

// The text in Windows-1252 encoded for a form post: a blank becomes "+", the digits and the
// letters A-Z and a-z stay, every other byte becomes "%" and two upper-case hexadecimal digits.
QString CodificarUrl(const QString& texto);

// One byte per character, its Windows-1252 code, with a blank stored as "+". An empty text leaves
// the bytes as they were.
void TextoABytes(QByteArray& bytes, const QString& texto);

// "Enero" to "Diciembre" for 1 to 12; "" for any other number.
QString NombreDelMes(int mes);
