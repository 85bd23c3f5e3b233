#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class VentanaMantenimiento;

// The checks a record window's record must pass before it is saved, and the bank account
// completion of the taxpayer and partner windows.

// "El campo <columna> ha de tener un valor entre 0 y 100." and "... entre 0 y 9,99.".
QString TextoRango100(const QString& columna);
QString TextoRango999(const QString& columna);

struct FallosValidacion {
    QStringList lineas;   // "=> ..." each, in rule order
    int primerCampo = -1; // the field of the first fault
};

// Runs the rules of the window of that name over its field texts (texto(i) is the text of
// Cmp(i), empty for a field the window lacks; columna(i) its DataField). A range-checked text
// that cannot be read as a number raises ErrorSistema 13.
FallosValidacion ValidarTextos(const QString& ventana, const std::function<QString(int)>& texto,
                               const std::function<QString(int)>& columna);

// The control digits of a Spanish domestic account (entity, office, control digits, account):
// computed and put in when the typed ones are blank; when they differ, the user is asked whether
// to replace them. Parts that are empty or no number leave them as typed; a number that is not
// all digits is told and answers empty.
QString ValidarDCBanco(const QString& entidad, const QString& oficina, const QString& dc,
                       const QString& cuenta);
// The two control digits computed for an entity, office and account of all digits.
QString DigitosControlCcc(const QString& entidad, const QString& oficina, const QString& cuenta);

// Runs the window's rules, completes the bank account of the taxpayer and partner windows, and
// shows the faults in one box with the focus on the first faulty field. True when none failed.
// A conversion error reaches the caller.
bool ValidarRegistro(VentanaMantenimiento& ventana);
