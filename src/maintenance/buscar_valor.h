#pragma once

#include "platform/db/base_datos.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

// The value search: a text looked for in every row of every ordinary table of a database.

// Whether the search looks in the table: not in the year transfer's record of codes.
bool FicheroAceptado(const QString& tabla, const QString& texto);

// A row as the search reads it: every value as text, each followed by "|".
QString TextoFilaBuscada(const QVector<QVariant>& fila);
// A result line: the table name in 25 characters (filled or cut) and the row text.
QString LineaEncontrada(const QString& tabla, const QString& textoFila);

// What the search tells while it runs, and how it is stopped. Every callback may be empty.
struct AvisosBuscarValor {
    std::function<void(const QString& tabla)> tabla;   // a table is being searched
    std::function<void(const QString& linea)> linea;   // a line was appended
    // Asked every few hundred rows; true stops the search.
    std::function<bool()> cancelar;
};

// Appends to lineas the lines of the rows of the database whose text, in capitals, holds
// buscado (already in capitals), table by table in the database's order; a "-" line follows a
// table's results when the list then holds two lines or more and does not end in one. An error
// goes to the reporter with the table as context: a retry repeats that table, anything else ends
// the search of this database. False when it was cancelled.
bool BuscarValor(const BaseDatos& base, const QString& buscado, QStringList& lineas,
                 const AvisosBuscarValor& avisos = {});
