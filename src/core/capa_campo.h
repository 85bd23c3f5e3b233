#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QValidator>
#include <optional>

class QLineEdit;

// The one field layer of every data box: a box carries its format in its Tag (the format code,
// then "@" or a list part, see maintenance/formato_campo.h), and whatever way a text comes into
// it (a key, a paste from Ctrl+V, Shift+Insert or the context menu, a cut, a drop, an undo) meets
// the same check; the text it holds is read by one parser for its format when the box is left
// and when its record is saved, and a text that parser cannot read is named and stops the save.
//
// Format letters: "N" integer (thousands "."), "n" integer of plain digits, "D" amount typed with
// a comma and a sign, "P" amount without sign (a minus is refused and the user told why), "U"
// number with decimals and without sign, "S" and "B" numbers that take any key, "F" date, "A" and
// "M" text, "L" value list, "C" a taxpayer code. A box with no Tag is free text, as long as the box
// takes. Numbers with decimals give their integer digits in characters 2-3 and their decimals in
// 4-5 ("P1402").

// Whether a character may be part of a taxpayer code: digits, "A" to "Z", "a" to "z", "Ç", "ç",
// "Ñ", "ñ" and "-". Every code typed, pasted or stored keeps to them, so a code is never more
// than a key.
bool CaracterCodigoValido(QChar c);

// The number a text of a number format stands for, written plainly: an optional "-", the digits
// and "," before the decimals ("-1234,5"); empty for an empty text; nothing when it is no number.
// "." separates thousands in groups of three ("1.234.567,89", "1.000"); a single "." and no ","
// before one or two digits is the decimal point ("1210.50", "12.5"); any other "." is no number.
std::optional<QString> NumeroDeCampo(const QString& formato, const QString& texto);

// Whether a text of a number format stands for a number with more integer digits than the
// format gives: a key that would make it so is refused, as a paste of it is.
bool NoCabe(const QString& tag, const QString& texto);

// The entry of the tag's value list that the text stands for: the same but for case, accents and
// blanks ("si" and " SI " are "Sí"); nothing when the list has none (or the tag no list).
std::optional<QString> EntradaDeLista(const QString& tag, const QString& texto);

// A date typed as digits, completed with dashes: 4 digits "dd-mm", 6 "dd-mm-yy", 8 "dd-mm-yyyy";
// 3, 5 and 7 digits get a "0" in front first. Any other text comes back trimmed and unchanged.
QString CompletarFecha(const QString& texto);

// The date a date box's text stands for, its digits completed first; nothing when it is none.
std::optional<QDate> FechaDeCampo(const QString& texto);

// A minus typed or pasted into a number without sign: where the format tells why ("P"), the
// user is told and the answer is true; otherwise false, and the minus is refused unsaid.
bool RechazarSigno(const QString& tag);

// Why the box's text cannot be read by its format, as the user is told; empty when it can. A
// number that is none, or has more decimals than the box keeps, and a list text that is no entry
// of the list (an empty box is no value and stands).
QString FalloCampo(const QString& tag, const QString& texto);
// The same for a date box: a text that is no date (digits are completed first, "150316"). A day
// and month box ("F05") is told as its Enter tells it.
QString FalloFecha(const QString& tag, const QString& texto);

// What a paste or a drop leaves in a box that would hold `texto` with it: the text as the format
// reads it (a number written plainly, a list entry spelled as the list does, a whole date of the
// fiscal year as the day and month of a day and month box); nothing when the
// format refuses it, as its keys would (a number that is none or does not fit, a list text that
// is no entry, a text longer than the box).
std::optional<QString> TextoPegado(const QString& tag, const QString& texto);

// The check every change of a box's text meets, typed or not. A text of the program's own (a
// record shown) is never refused; what the user puts in is kept only when its format allows it.
class ValidadorCampo : public QValidator {
public:
    explicit ValidadorCampo(QLineEdit* campo);
    State validate(QString& texto, int& posicion) const override;

private:
    QLineEdit* campo_;
};

// Puts the layer on a box: the check of every change, and a paste or a drop taken whole (never
// cut at the box's length) and read as its format reads it. A text the box cannot read is named
// as the box is left for another control (Tab, an Alt letter, a click on another box or list);
// a click on a button leaves it to what the button does, which checks the boxes it acts on.
// Lives as long as the box.
void InstalarCapaCampo(QLineEdit* campo);
// Whether the box has the layer.
bool TieneCapaCampo(const QLineEdit* campo);
// For a box whose window names its numbers and list texts as the box is left (its own leave
// step): the layer names only its dates then, and never a text twice.
void SalidaConPasoPropio(QLineEdit* campo);

// The box's text, as it stands, is the program's own (a record shown): the same text put in
// again changes nothing and tells the layer nothing, so the one who shows a record says so.
void TextoDelPrograma(QLineEdit* campo);

// Names the box's text when its format cannot read it (FalloCampo, and FalloFecha when fechas)
// and gives it the focus with its text selected. True when named.
bool RechazarCampo(QLineEdit* campo, bool fechas = false);
// The save's check of a window's boxes, in order: the first whose text cannot be read is named
// and focused. False when one was.
bool ComprobarCampos(const QList<QLineEdit*>& campos, bool fechas = false);
