#pragma once

#include <QChar>
#include <QString>
#include <optional>

class VentanaCampos;

// A data field carries its whole description in its Tag: a five-character format code followed
// by a list part.
//
// Format code: character 1 the type letter, compared as written ("N" and "n" differ):
//   A text, M long text, N integer shown with thousands separators, n integer without them,
//   F date, D and S amounts, B decimal number, L value list, C taxpayer code (digits, letters,
//   Ç, Ñ and "-"; the dialogs' code boxes).
// For A, C, N, n, F characters 2-3 are the maximum length; for D, S, B characters 2-3 the integer
// digits and 4-5 the decimals ("D1102"); for L character 2 is the kind of stored code ("A" text,
// "N" number). Unused characters are blanks.
//
// List part: "@" for a field without a list; else the list's width in twips (four digits, or
// "****" for the field's width), its visible rows (two digits) and the value list: display texts
// and stored codes alternating, joined by "|".
struct CodigoFormato {
    QChar letra;
    int ancho = 0;     // characters 2-3
    int decimales = 0; // characters 4-5
    QChar tipoCodigo;  // character 2

    static CodigoFormato Leer(const QString& tag);
};

struct ParteLista {
    bool hayLista = false;
    std::optional<int> ancho; // twips; nothing for "****"
    int filas = 0;
    QString lista; // display 1|code 1|display 2|code 2...

    static ParteLista Leer(const QString& parte);
};

// The list part of a field's tag: from its sixth character.
inline QString ParteListaDe(const QString& tag) {
    return tag.mid(5);
}

// The maximum length a format code gives its field: 0 for no limit (M, L); nothing for a letter
// that is not a field type.
std::optional<int> LongitudMaxima(const QString& formato);

// Defines field Cmp(indice) of the window: its help number, column, tag (format code followed
// by the list part) and maximum length.
void DefineCampo(VentanaCampos& ventana, int ayuda, int indice, const QString& columna,
                 const QString& formato, const QString& parteLista);
