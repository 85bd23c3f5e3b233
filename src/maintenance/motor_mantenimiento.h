#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

class Recordset;
class VentanaRegistro;

// The record engine every master-file window runs on: opening on a record, showing it, moving,
// the operations of the button strip, the folder tabs and the window's keys.

// The table a window keeps, as its description in the field dictionary names it; empty for any
// other window.
QString NombreTabla(const QString& ventana);
// The Codigo of the current row; empty when it cannot be read.
QString CodigoActual(const Recordset& rs);

// First showing. False means the window is to close (an empty table and no new record wanted).
bool MntIniciar(VentanaRegistro& ventana, Recordset& rs);
// The question of a window whose table is empty, with the pointer back to normal: true when a
// record is to be created now.
bool PreguntarCrearRegistro();
// Copies the current record into every field, with the window's extras.
void RegPresentar(VentanaRegistro& ventana, Recordset& rs);

namespace Situar {
inline constexpr int Primero = 0;
inline constexpr int Anterior = 1;
inline constexpr int Buscar = 2;
inline constexpr int Siguiente = 3;
inline constexpr int Ultimo = 4;
} // namespace Situar

// Moves the recordset; previous and next stop at the ends. The search uses the window's browse
// and goes to the chosen row as the window says; a row not found leaves it where it was.
void RegSituar(int tipo, VentanaRegistro& ventana, Recordset& rs);
void RegSituarCodigo(VentanaRegistro& ventana, Recordset& rs);

// The handlers of the navigation labels, the operation labels and the folder tabs.
void MntNavegacion(VentanaRegistro& ventana, int indice, Recordset& rs);
void MntOperacion(VentanaRegistro& ventana, int indice, const QString& codigo, Recordset* rs);
void MntCarpeta(VentanaRegistro& ventana, int indice, Recordset* rs, Qt::MouseButton boton);
// The chosen record of a folder tab's browse (its Contador), empty when none.
QString BrwCarpeta(int indice, const QString& codigo);

// The window's keys: true when the key was one of them.
bool TeclasMnt(VentanaRegistro& ventana, int tecla, Qt::KeyboardModifiers estado);

// The record count in the caption: "Clientes - Registros (12)".
void MostrarNumRegistros(VentanaRegistro& ventana, Recordset* rs);
// "  code - surname surname, name" from the open taxpayer window.
QString TituloContribuyente();
void MostrarActualizando(VentanaRegistro& ventana);
void AbrirRegularizacion(VentanaRegistro& ventana, const QString& codigo);
void AbrirCalculadora();

// Validates and writes the shown record back to its row in one transaction. True when written,
// or when there was nothing to write; false when a rule failed or the write was rolled back.
// When the stored row is no longer the one shown (another copy of the program changed it), the
// user chooses whether to write over it; false when not. The change mark is cleared only once
// the row is stored.
bool RegGrabar(VentanaRegistro& ventana, Recordset* rs);
// Asks, then deletes the shown row (an income-tax activity with its entries, in one
// transaction). True when the window stays open; false when no row is left or it failed.
bool RegEliminar(VentanaRegistro& ventana, Recordset& rs);
// Saves the record on show, then adds a new record with the window's defaults, shows it marked
// as changed. False when nothing was added.
bool RegNuevoD(VentanaRegistro& ventana, const QString& codigo, Recordset& rs);
