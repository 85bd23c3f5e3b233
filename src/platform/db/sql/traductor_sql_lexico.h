#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The tokens of a statement of the program's SQL dialect, shared by the translator and the DDL
// reader.
namespace SqlJet::detalle {

struct Token {
    enum class Clase {
        Nombre,  // a word, or a [bracketed name] (corchetes true)
        Cadena,  // '...' or "...", without its quotes and with doubled quotes undone
        Numero,  // 12, 3005.06, .5, 1E3
        Fecha,   // #...#, without the hashes
        Simbolo, // + - * / \ ^ & = <> < > <= >= ( ) , . ! ; ?
        Fin,
        Erroneo, // an unterminated literal or an unknown character
    };
    Clase clase = Clase::Fin;
    QString texto;
    bool corchetes = false;
    qsizetype inicio = 0; // offsets in the statement, for the error messages
    qsizetype fin = 0;

    // A bare word, compared without regard to case; a bracketed name is never a keyword.
    bool es(QStringView palabra) const {
        return clase == Clase::Nombre && !corchetes &&
               texto.compare(palabra, Qt::CaseInsensitive) == 0;
    }
    bool esSimbolo(QStringView s) const { return clase == Clase::Simbolo && texto == s; }
};

// Splits a statement into tokens; the list always ends with a Fin token (or stops at the first
// Erroneo one).
QList<Token> Tokenizar(QStringView sql);

} // namespace SqlJet::detalle
