#pragma once

#include <QByteArray>

// The telematic layout files (<model>_Pdf) are shipped as one line of bytes: every piece of text
// of the packing table is replaced by its single code above 127. The compiler of the forms packs,
// the writers unpack; both use this one table, so the shipped files and the reader always agree.
//
// The unpacked text is plain ASCII with CR LF line breaks; it never holds a byte above 127, which
// is what keeps the packing reversible.

// Packs an unpacked layout. Bytes above 127 or a lone line feed in the input are not packable:
// the answer is then empty.
QByteArray EmpaquetarDiseno(const QByteArray& desempaquetado);

// Replaces every packing code by its text; other bytes are kept as they are.
QByteArray DesempaquetarDiseno(const QByteArray& empaquetado);
