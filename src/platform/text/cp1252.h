#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The Windows-1252 code page of every file the program reads or writes in it (INI files, record
// layouts, telematic files, exchange files). Bytes 0x80-0x9F are not Latin-1: 0x80 is the euro
// sign. The five bytes the code page leaves undefined map to the control characters of the same
// value, so that any byte string decodes and encodes back unchanged. A character outside the code
// page is written as "?".
QString DecodificarCp1252(QByteArrayView bytes);
QByteArray CodificarCp1252(QStringView texto);
bool RepresentableEnCp1252(QChar c);
// Whether the text is written to a 1252 file exactly, every character as itself.
bool CabeEnWindows1252(const QString& texto);
// The code of one character, or '?' (63) when it has none.
unsigned char CodigoCp1252(QChar c);
