#pragma once

#include "core/capa_campo.h"

#include <QString>
#include <QVariant>
#include <optional>

class QLineEdit;
class Recordset;

// Moving a value between a data field and its table column, by the field's format code (its Tag,
// see formato_campo.h), and re-formatting a field as it is entered and left. Column values come as
// the database layer gives them: Null an invalid QVariant, amounts Importe, dates QDate or
// QDateTime, Yes/No bool, numbers int, qint64 or double, texts QString.

// A value as text, as the program turns any value into text: Null empty, numbers plain with a
// decimal comma ("1234,5"), Yes/No "Verdadero" and "Falso", dates "dd/mm/yyyy".
QString ValorComoTexto(const QVariant& valor);


// The text a field shows for a column value; nothing for a field type that shows nothing (the
// field keeps its text). A value a numeric field cannot show raises ErrorSistema 13.
std::optional<QString> TextoDeColumna(const QString& tag, const QVariant& valor);

// The value written to the column for a field's text; nothing for a field type that writes
// nothing. Raises ErrorSistema: 13 for a text that is no number in a numeric field or no code in
// a numeric list, 6 for a number too large, 3421 for a text that is no date in a date field.
std::optional<QVariant> ValorDeCampo(const QString& tag, const QString& texto);

// The field's text re-formatted on entering (no thousands separators) or leaving (with them).
QString TextoFormateado(const QString& tag, const QString& texto, bool saliendo);

// Puts a text in the field whole: the field's maximum length bounds what is typed, never what is
// shown (an amount with its thousands separators may be longer), so a longer text raises it.
void PonerTextoEntero(QLineEdit* campo, const QString& texto);
// Shows a column value in a field. Conversion errors reach the caller.
void FicheroToCampo(QLineEdit* campo, const QVariant& valor);
// Re-formats the field's text as it is entered (saliendo false) or left.
void FormatearCampo(QLineEdit* campo, bool saliendo);
// Writes the field's value into the column named by its DataField, in the recordset's row being
// edited. A column the recordset lacks is skipped; any other failure goes to the error reporter,
// which may retry it.
void CampoToFichero(QLineEdit* campo, Recordset& rs);
