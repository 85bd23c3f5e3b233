#pragma once

#include <QRect>
#include <QString>
#include <QtCore/qnamespace.h>

class QLineEdit;
class QListWidget;
class VentanaMantenimiento;
struct ParteLista;

// The drop-down value list a master-data window shows under the entered list field (its LsCmp):
// the display texts of the field's list, the field's own text chosen. Enter or a double click
// puts the chosen text into the field and moves on; Esc goes back to the field.

// Where the list goes, in twips of the window: 15 below the field, from its left edge, rows × 195
// + 30 high; as wide as the list part says (moved left to end 15 right of the field's right edge
// when it would reach the window's right edge), or the field's width + 15 for "****".
QRect PosicionLista(const QRect& campo, int anchoVentana, const ParteLista& parte);

// Shows the list under the field when the field has one; hides it otherwise. The list's Tag
// keeps the field's index.
void MostrarLista(QListWidget* lista, QLineEdit* campo);
// The row exactly equal to the text (case included), or -1.
int BuscarEnLista(const QListWidget* lista, const QString& texto);
// The chosen text goes into the field the list serves, the record is marked as changed, and the
// focus moves on past the field.
void ElegirDeLista(VentanaMantenimiento& ventana);
// Enter chooses; Esc goes back to the field unchanged. A key it used up becomes 0.
void TeclasLista(VentanaMantenimiento& ventana, int& tecla, Qt::KeyboardModifiers estado);
// Wires the window's list: its keys through TeclasLista, a double click to ElegirDeLista.
void ConectarLista(VentanaMantenimiento& ventana);
