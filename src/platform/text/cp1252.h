#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The Windows-1252 code page of every file the program reads or writes in it (INI files, record
// layouts, telematic files, exchange files). Bytes 0x80-0x9F are not Latin-1: 0x80 is the euro
// sign. The five bytes the code page leaves undefined map to the control characters of the same
// value, so that any byte string decodes and encodes back unchanged.
QString DecodificarCp1252(QByteArrayView bytes);
// A character outside the code page is written as its nearest one, as Windows does, so that a
// pasted name keeps its letters: a letter with a mark the page lacks as the letter with the mark
// it has or its base letter (Ł as L, ő as o), the minus sign and the other dashes as "-",
// fullwidth forms as their plain ones, typographic spaces as a blank; "?" where nothing fits.
// Always one byte per UTF-16 unit of the text, as Windows converts it, so that a fixed-width record
// keeps its width: a separate mark is a "?" of its own (compose the text first where the width does
// not matter), and so is each half of a character beyond the basic plane.
QByteArray CodificarCp1252(QStringView texto);
// Whether the character, or every character of the text, has a code of its own: the text writes
// and reads back unchanged, with no nearest character standing in. A name that must be found again
// (a folder, an INI section or key) is written only when this holds.
bool RepresentableEnCp1252(QChar c);
bool RepresentableEnCp1252(QStringView texto);
// The code of one character, or of its nearest one, or '?' (63) when nothing fits.
unsigned char CodigoCp1252(QChar c);
