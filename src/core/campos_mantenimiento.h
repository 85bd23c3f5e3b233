#pragma once

#include <QtCore/qnamespace.h>

class VentanaMantenimiento;

// Entering, leaving and the keys of the data fields of a master-data window. The windows call
// them from their fields' focus and key events (FiltroCampo does it for them).

// Passes over a computed field; otherwise shows the field's value without thousands separators,
// selects it, shows its value list and help text, remembers it as the current field and, on a
// clean record, its text on entry, and frames it.
void EntrarCampo(VentanaMantenimiento& ventana, int indice);
// A key typed into the field: the record is changed from that key on, not only once the field is
// left, so that a way out that leaves no field (a button's key, Esc, the close box) asks first.
void CampoTecleado(VentanaMantenimiento& ventana, int indice);
// A value the program wrote into the field (a look-up's, a chooser's answer): the field counts as
// changed when it differs from the record, as typed keys make it count.
void CampoEscrito(VentanaMantenimiento& ventana, int indice);
// Marks the record as changed when the text differs from the one on entry, shows the value with
// thousands separators and takes the frame away.
void SalirCampo(VentanaMantenimiento& ventana, int indice);
// The key-down handling of a field: Down into a shown value list, F4 the calculator on numeric
// fields, Esc closes the value list when it is open and otherwise leaves the window (asking to
// save first), and the moves of TeclasNavegacion. A key
// it used up becomes 0.
void TeclasCampoMnt(VentanaMantenimiento& ventana, int indice, int& tecla,
                    Qt::KeyboardModifiers estado);
// A save asked with the focus in a field: a text that differs from the one on entry is a change,
// also when the field is not left.
void CampoConFocoAlGrabar(VentanaMantenimiento& ventana);
// The record now shown or just saved is what every field shows: each field's changes count from
// it, and a text put back as the record has it is no change.
void RecordarRegistroEnCampos(VentanaMantenimiento& ventana);
// Asks "¿ Grabar antes de Salir ?" when the shown record has unsaved changes. True means the
// window stays: the user cancelled, or the record could not be saved.
bool GrabarAntesDeSalir(VentanaMantenimiento& ventana);
