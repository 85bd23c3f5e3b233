#pragma once

#include "platform/db/base_datos.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The weekly copy of the family's databases into the folder "Seguridad/" of the data directory,
// made at start-up before the databases are opened. It never stops the start-up and tells the
// user nothing, except that a database is damaged or that the copy cannot be made at all.

// Whether the copy is due: always when there is no marker yet; otherwise only on a Monday whose
// date is later than the marker's.
bool CopiaSeguridadDebida(std::optional<QDate> fechaMarca, const QDate& hoy);

// The family's databases the copy takes, in order, as the family names them.
QStringList FicherosCopiaSeguridad();

// Makes the copy when it is due and [General] CopiaSeguridadBD is not "N". A database that does
// not open with the password, or that is in use, is skipped; the marker is dated only once every
// database has been copied or skipped, so that a copy that failed is tried again at the next start.
// A database whose copy is not whole keeps its last copy, and the user is told (AvisoBaseDanada).
// A database that holds no taxpayer's rows never replaces a copy that holds some, and one that
// this start has just seeded never replaces any copy: a lost file seeded anew must not cost the
// only good copy of it.
void CopiaSeguridadBD();

// Told by the seeding of the data directory: the database at that path was made by this start.
void AnotarBaseSembrada(const QString& ruta);
// Whether this start seeded the database at that path.
bool BaseSembrada(const QString& ruta);
// The automatic copy of that database in the directory's backup folder; empty when it has none.
QString CopiaSeguridadDe(const QString& directorio, const QString& nombre);
// Whether some table of the database keyed by a taxpayer's code holds a row.
bool TieneDatosContribuyentes(const BaseDatos& db);
// What the start-up tells when it seeded a database the data directory had lost: the file not
// found, and where its last copy lies (copia empty: there is none).
QString AvisoBaseNoEncontrada(const QString& directorio, const QString& nombre,
                              const QString& copia, const QDate& fechaCopia);

QString AvisoBaseDanada(const QString& ruta);
// What the user is told when the backup folder cannot be made: the engine error that says why.
QString AvisoCopiaNoHecha(const QString& carpeta, long numero);
