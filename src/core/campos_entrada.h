#pragma once

#include <QChar>
#include <QString>
#include <QtCore/qnamespace.h>

class QLineEdit;
class QListWidget;
class QWidget;

// The keyboard behaviour of every data field: which characters a field takes by the letter of
// its format code, how decimals and signs are typed, how Enter and the arrows move between
// fields, which computed fields the focus passes over, and the NIF control letter.
//
// Typed characters are what the key gives as text: Backspace is '\b', Enter '\r', Esc '\x1b'. A
// filter drops a character by answering a null QChar.

// Typed characters the filters know by name.
namespace Caracter {
inline constexpr QChar Retroceso = u'\b';
inline constexpr QChar Intro = u'\r';
inline constexpr QChar Escape = u'\x1b';
} // namespace Caracter

// A field's text and caret, as a key filter sees and leaves them.
struct TextoCampo {
    QString texto;
    int cursor = 0;
    friend bool operator==(const TextoCampo&, const TextoCampo&) = default;
};

// What a typed character does: the character that goes in at the caret, as the box puts it in
// (null when dropped), and the field as the filter left it.
struct Tecleo {
    QChar caracter;
    TextoCampo campo;
};

// The number a text begins with, as the original runtime read numbers out of texts: blanks
// skipped, digits, then "." and decimals; 0 when it begins with none. "11 02" gives 1102 and
// "12ab" 12.
double ValorInicial(QStringView texto);

// The zeros of a decimal field: as many "0" as characters 4 and 5 of the format code say.
// "D1102" gives "00".
QString CerosSegunTag(const QString& formato);

// Why a number typed in a field of that format cannot stand: empty when it can (an empty text
// can). A text that is no number, or one with more decimals than the field keeps, is refused
// rather than cut to what could be read. Other formats take any text.
QString FalloNumeroCampo(const QString& formato, const QString& texto);

// Refuses the text of a field being left when its format cannot read it (RechazarCampo, a number
// or a list text): says why and gives the focus back to the field, its text as typed. True when
// refused.
bool RechazarNumero(QLineEdit* campo);

// Digits, Backspace and Esc; everything else dropped.
QChar TeclaNumerica(QChar tecla);
// Decimal entry with a comma and a sign toggled by "-".
Tecleo TeclaDecimal(QChar tecla, const TextoCampo& campo, const QString& formato);
// Digits, Backspace, Esc and one comma ("." becomes ","), never first. For the boxes of the
// official forms.
QChar FiltrarDecimal(const QString& texto, QChar tecla);
// By the format letter: "N" and "n" digits only, "D" decimal entry, "L" nothing at all, any other
// everything. Enter is dropped whatever the format.
Tecleo FiltrarTeclaCampo(QChar tecla, const TextoCampo& campo, const QString& formato);
// The same on a text box; an empty format takes the box's Tag. The box's text and caret take what
// the filter left; the character answered is the one the box is to insert.
void FiltrarTeclaCampo(QLineEdit* campo, QChar& tecla, const QString& formato = QString());

// The next or previous control of the focused window's tab order, as Tab and Shift+Tab move, at
// once: a key typed next already reaches the control the focus moved to. Given the control the
// key was typed in, the move starts from it even while a question asked from it still holds the
// focus.
void MoverFoco(bool adelante, QWidget* desde = nullptr);
// Enter and Down move to the next control of the window's tab order and Up to the previous one
// (the key then becomes 0); F1 opens the help document. Only with no Shift, Ctrl or Alt held.
// desde: the control the key was typed in (see MoverFoco).
void TeclasNavegacion(int& tecla, Qt::KeyboardModifiers estado, QWidget* desde = nullptr);
// The key a window's own box handling takes a Tab for: Tab is the move Enter stands for, and
// Shift+Tab the one Up stands for, so that a box filled and left with Tab ends as with Enter.
// Any other key, or a Tab with Ctrl or Alt, comes back as it is.
int TeclaDelTabulador(int tecla, Qt::KeyboardModifiers estado);

// Posts a key press to the window (a Tab moves the focus on from its focused control). With a
// modifier, the key carries it and the pending window events run before this returns.
void EnviarTecla(QWidget* ventana, int tecla, bool mayusculas, bool control);

// Whether the field of that window is a computed one the focus passes over; when it is, the focus
// has been sent on to the next control.
bool SaltoAutomatico(const QString& ventana, int indice);
// The same question, without moving the focus.
bool CampoSaltado(const QString& ventana, int indice);

// Selects the whole text of the box.
void SeleccionarTexto(QLineEdit* campo);

// The index of the first entry equal to the text, both trimmed and without regard to case; -1
// when none.
int PosicionEnLista(const QListWidget* lista, const QString& texto);

// Upper-cases and trims a NIF and, when its first eight characters are digits, checks or
// completes its control letter: an eight-digit number gets its letter, a longer text is cut to
// the digits and the right letter, and a nine-character one with a wrong letter is offered the
// right one. Other NIFs (NIE, companies) keep their characters. The caller's text takes the answer.
QString ValidarNif(QString& nif);
// The same on the NIF of a box, which takes the answer. The answer is final for the text asked
// about while the box shows it: after a No the letter typed stands, and the same text is not
// asked about again until the box shows another (a record changed, a key typed).
QString ValidarNif(QLineEdit* campo);
// The control letter of a DNI number; a negative number raises error 5.
QChar LetraNif(qint64 numero);
