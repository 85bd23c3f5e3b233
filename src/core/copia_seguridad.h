#pragma once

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
void CopiaSeguridadBD();

QString AvisoBaseDanada(const QString& ruta);
// What the user is told when the backup folder cannot be made: the engine error that says why.
QString AvisoCopiaNoHecha(const QString& carpeta, long numero);
