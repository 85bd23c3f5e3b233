#pragma once

#include <QString>
#include <QVariant>

// The system's named value lists: display texts and the codes stored for them in the tables.

// The list named by the key (any case) as a field's tag carries it: display 1|code 1|display
// 2|code 2... A key the program does not know is told to the user and answers the empty text.
QString ListaValores(const QString& clave);

// The code stored for a display text of a field's list part (its tag from the sixth character):
// the code after the first display text exactly equal to it; empty when none is.
QString CodigoDeLista(const QString& parteLista, const QString& texto);
// The display text shown for a stored value (Null is the empty text): the text before the first
// code exactly equal to it; empty when none is.
QString TextoDeLista(const QString& parteLista, const QVariant& valor);

// A fragment of a SELECT's field list that gives, next to a column with codes of a list, the
// display texts in a column named "v" followed by the column's name:
//   ,iif(Col='C','A Compensar',iif(Col='D','Devolución','')) as vCol
// Empty for a key the program does not know.
QString ListaEnSql(const QString& clave, const QString& columna);
