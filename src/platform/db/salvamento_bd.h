#pragma once

// The salvage of a damaged database's rows, for the repair.

#include "platform/db/espacio_trabajo.h"

#include <QString>
#include <functional>

struct sqlite3;

// Copies every table of the database open on origen (its main schema) into destino, a new file
// readable by its owner only, one range of row numbers at a time: a range that cannot be read is
// halved, down to single rows, and the rows that still cannot be read are left behind. The indexes
// are then built in the copy from the rows it holds. Answers, per table, the rows copied and the
// ranges lost. Throws 3343 naming ruta when the definitions cannot be read, and the engine's error
// when the copy cannot be written (a full disk); destino is removed then.
QList<InformeReparacion::Tabla> SalvarFilas(sqlite3* origen, const QString& ruta,
                                           const QString& destino,
                                           const std::function<void()>& avance);

// Calls avance from SQLite every few thousand steps of its machine while it lives.
class AvanceSqlite {
public:
    AvanceSqlite(sqlite3* db, const std::function<void()>& avance);
    ~AvanceSqlite();
    AvanceSqlite(const AvanceSqlite&) = delete;
    AvanceSqlite& operator=(const AvanceSqlite&) = delete;

private:
    static int Llamar(void* yo);
    sqlite3* db_;
    const std::function<void()>& avance_;
};
