#pragma once

// The analysis of the user's databases against the model copies the program carries: what the
// user's tables lack is added, differing indexes are rebuilt, fields of another type or size are
// reported. The window AnalizarBD binds its controls to these.

#include "platform/db/base_datos.h"
#include "platform/db/espacio_trabajo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace AnalisisBd {

// The window's name, which its error reports carry.
inline const QString kVentanaAnalizarBD = QStringLiteral("AnalizarBD");

// Where the analysis tells what it does: each line of its findings as it is added, and the table
// and field at hand.
struct SalidaAnalisis {
    std::function<void(const QString&)> linea;
    std::function<void(const QString&)> progreso;
};

// Compares the user database with its model, table by table, bringing it in line and adding a
// findings line for each difference; answers the number of findings. A failure is reported
// (TratarError) and retried on the user's word; otherwise the comparison stops there, answering
// one more than what it had found.
int CompararMDBs(EspacioTrabajo& espacio, const BaseDatos& modelo, BaseDatos& usuario,
                 const SalidaAnalisis& salida);

// Each in one transaction of the workspace, all or nothing, reported and retried on the user's
// word; false when it could not be done.
// The model's table created with its fields, their rules and its indexes.
bool AnadirFichero(EspacioTrabajo& espacio, BaseDatos& usuario, const DefinicionTabla& modelo);
// The model's field added to the user's table, with its rules.
bool AnadirCampo(EspacioTrabajo& espacio, BaseDatos& usuario, const DefinicionTabla& modelo,
                 const QString& campo);
// Every index of the user's table dropped and the model's created. An index that disallows Null
// over rows holding one is created without that rule; any other failure (a unique index over
// repeated rows) keeps the table's old indexes.
bool AnadirIndices(EspacioTrabajo& espacio, BaseDatos& usuario, const DefinicionTabla& modelo);

// The findings file "ANALISIS.TXT" of the data directory: it outlives the session, which the
// scratch directory does not.
QString FicheroAnalisis(const QString& carpetaDatos);
// Its lines: the file, the date, the title, then the findings as listed.
QStringList TextoAnalisis(const QString& fichero, const QDate& hoy, const QStringList& hallazgos);

} // namespace AnalisisBd
