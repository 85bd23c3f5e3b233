#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;
class QToolButton;
class QWidget;

// What the choosers and selection dialogs share: the last code used, the message of their
// checks, the lookup image beside a code field and the rules of the period typed.

// [General] UltimoCodigoRUK of the shared INI file: the taxpayer last worked on.
QString UltimoCodigo();
void GrabarUltimoCodigo(const QString& codigo);
// A taxpayer's code changed to nuevo, or went (nuevo empty): a last code that named it names
// the new one, or none, so that no window proposes a code that is gone.
void CodigoCambiado(const QString& anterior, const QString& nuevo);

// "Verificar los siguientes datos:", two carriage returns and each fault line followed by one
// (information icon, title "Validaciones"). Nothing when there are none.
void MostrarValidaciones(const QStringList& lineas);

// The lookup image " Ctrl+L  Lista de Códigos ": it never takes the focus, so that the field it
// stands beside keeps it.
QToolButton* CrearImBrw(QWidget* padre);

// Opens the taxpayer browse on the field's code when a taxpayer exists; a chosen code replaces
// the field's text. True when one was chosen.
bool ElegirContribuyente(QLineEdit* campo);

// A quarter as the forms write it ("1T" to "4T", in either case) is the quarter's digit; any
// other text comes back trimmed.
QString TrimestreTecleado(const QString& texto);

// The checks of the period of a form, for a taxpayer who files by month or by quarter. periodo is
// the text typed; a monthly filer's VAT-like models turn "3" into "03" in it, and a quarter typed
// "2T" becomes "2". Answers the fault line, empty when the period is right.
QString ValidarPeriodo(const QString& modelo, QString& periodo, bool ivaMensual);
