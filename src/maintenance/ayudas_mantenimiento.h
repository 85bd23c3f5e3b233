#pragma once

#include <QString>

class Recordset;
class VentanaCampos;
class VentanaMantenimiento;

// Small helpers shared by the master-data windows.

// The open window of that name (a top-level one or a folder inside one) that has data fields;
// nullptr when none is open.
VentanaCampos* VentanaAbierta(const QString& nombre);

// Puts a value the program chose (a look-up's, a chooser's) into a box of the window: a value
// that changes what the box shows marks the window's record changed, as a key does, so that
// leaving it asks to save. True when the box's text changed.
bool PonerValorElegido(VentanaCampos& ventana, int indice, const QString& texto);
// The same for a box, in whichever window with data fields holds it.
bool PonerValorElegido(QLineEdit* campo, const QString& texto);

// Copies a municipality lookup's answer (code;municipality;province) into the address fields of
// the open window the target names ("ENT", "ENT_IGIC", "SOC", "REP", "CLI", "CLI2"), then empties
// the answer, whatever the target.
void AsignarResultadoTabla(const QString& destino, QString& resultadoTabla);

// Empties every field that holds something, hides the value list and clears the code label.
void LimpiarCampos(VentanaMantenimiento& ventana);

// Seeks the taxpayer's NIF with the recordset's index "CódigoNif", which stays its current index.
// True when a row has it.
bool BuscarCodigoNif(const QString& codigo, const QString& nif, Recordset& rs);
// Seeks the four key parts on the recordset's current index. True when a row has them.
bool BuscarClave4(const QString& clave1, const QString& clave2, const QString& clave3,
                  const QString& clave4, Recordset& rs);

// The activity type by its first two letters, in any case: "EM" 1, "PR" 2, "AG" 3, "AR" 4, else 0.
int TipoActividadNum(const QString& texto);

// The currency of the amounts: euros, first key part of the epigraph tables.
inline QString MonedaActual() {
    return QStringLiteral("E");
}
