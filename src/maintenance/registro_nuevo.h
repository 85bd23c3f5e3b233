#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Recordset;

// A new record of a record window is added and stored at once, before the user types: the
// taxpayer code, the empty defaults of every column and the window's own starting values.

struct ValorPorDefecto {
    QString columna;
    QVariant valor; // a text, or a number for a numeric column
};

// The starting values of a new record of the window of that name, in the order they are set;
// empty for a window that has none.
QList<ValorPorDefecto> DefectosRegistroNuevo(const QString& ventana);
// The windows that have starting values, in a fixed order.
QStringList VentanasConDefectos();

// Adds a record to the window's open recordset and stores it: Codigo the taxpayer code, every
// column still Null given its empty default (IniCamposRegistro, texts truly empty), then the
// window's starting values; a column the table lacks is skipped. tabla names the window's table
// in error reports. Errors go to the reporter ("RegNuevoD"); retry repeats the failed step, any
// other answer gives up without storing anything and leaves the recordset out of its AddNew. True
// when the record was stored.
//
// The record engine calls this after saving the record on show and before presenting the new
// one (moving to the last record, showing it, enabling the fields and marking it as changed).
bool AnadirRegistroNuevo(const QString& ventana, const QString& tabla, const QString& codigo,
                         Recordset& rs);
