// The collation "ES" and the layer's SQL functions for the programs outside this one that open
// the data files (sqlite3 and the like), as a loadable SQLite extension: without the collation
// SQLite cannot read the tables' indexes nor check the file.
//
//   sqlite3 -cmd '.load /ruta/libruk_sqlite' RUK16.MDB
//
// The registration is the layer's own. It calls SQLite directly, as the layer does, so it is meant
// for programs that use the system's SQLite library, as the system's sqlite3 does.

#include "platform/db/sql/traductor_sql.h"

#include <sqlite3.h>

#include <exception>

extern "C" __attribute__((visibility("default"))) int
sqlite3_ruksqlite_init(sqlite3* conexion, char** mensaje, const sqlite3_api_routines*) {
    try {
        SqlJet::RegistrarFunciones(conexion);
    } catch (const std::exception& e) {
        if (mensaje)
            *mensaje = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}
