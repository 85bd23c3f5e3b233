#pragma once

#include <QList>
#include <QString>

class BaseDatos;

// Entry management of one taxpayer in bulk: which activities its entries name, which of them
// name none, deleting entries and moving every entry of one activity to another.

// An activity named by the taxpayer's entries. Entries name an activity by its kind and number
// together: the number is a counter of the table the kind names ("D" direct estimation, "E"
// business modules, "A" agricultural modules), so one number may name different activities.
struct ActividadDeMovimientos {
    QString tipo;
    qint64 numero = 0;
    QString descripcion;  // "*** Sin actividad" when the table has no such row
    bool existe = false;
    long movimientos = 0;
};

inline const QString kSinActividad = QStringLiteral("*** Sin actividad");

// In the order of kind and number.
QList<ActividadDeMovimientos> ActividadesDeMovimientos(BaseDatos& db, const QString& codigo);

// The counters of the taxpayer's entries whose activity does not exist, oldest first within
// each activity.
QList<qint64> MovimientosSinActividad(BaseDatos& db, const QString& codigo);

// Deletes the taxpayer's entries with those counters, all or none.
void EliminarMovimientos(BaseDatos& db, const QString& codigo, const QList<qint64>& contadores);

// Moves every entry of the taxpayer's activity (tipo, numero) to (nuevoTipo, nuevoNumero), in
// one statement. Answers how many were moved.
long SustituirActividad(BaseDatos& db, const QString& codigo, const QString& tipo, qint64 numero,
                        const QString& nuevoTipo, qint64 nuevoNumero);
