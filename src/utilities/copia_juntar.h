#pragma once

#include "utilities/medios_copia.h"

#include <QString>

// The restore of a backup into the data directory. The control file may name only the general
// database and this program's data file, and their pieces. Each database is joined from its
// pieces into a new file beside the one it replaces and must open with the database password and
// pass SQLite's integrity check; the databases there now are then saved to
// "Seguridad/<name>.<yyyymmddhhmmss>" of the data directory, held so that nobody opens them, and
// replaced. All of them are replaced or none: a damaged control file, a missing or short piece, a
// copy that is damaged or has another password, a database in use or a full disk stop the restore
// with a message naming the file, before anything is replaced. Messages through the dialog
// service. Answers whether the databases were replaced.
bool OpUnir(const QString& origen, const QString& destino, const AvisosCopia& avisos = {});
