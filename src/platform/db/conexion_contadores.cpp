// The counters of COUNTER fields: the next value of each table, kept in its file's metadata and
// held in memory while a transaction of the connection lasts.

#include "platform/db/conexion.h"

#include <sqlite3.h>

namespace {

// Joins alias and table with the unit separator 0x1f; volcarContadores splits the key at its first
// 0x1f to get both back, e.g. "a1" and "T" give "a1\x1fT".
QString Clave(const QString& alias, const QString& tabla) {
    return alias + QChar(0x1f) + tabla;
}

} // namespace

// False outside a transaction, or once serie_ has moved since the value was read; callers then
// read the file's value again.
bool Conexion::contadorValido(const Contador& c) const {
    // A value read inside a transaction stays true while it lasts: the read lock keeps other
    // processes from committing.
    return c.serie == serie_ && !sqlite3_get_autocommit(db_) &&
           sqlite3_txn_state(db_, c.esquema.constData()) >= SQLITE_TXN_READ;
}

Conexion::Contador& Conexion::contador(const QString& alias, const QString& tabla) {
    // Fast path for a run of new rows on one table: it skips hashing the key.
    if (ultimoContador_ && tabla == ultimaTabla_ && alias == ultimoAlias_)
        return *ultimoContador_;
    Contador& c = contadores_[Clave(alias, tabla)];
    // The schema name is set only on the counter's first lookup and kept as UTF-8 for
    // sqlite3_txn_state.
    if (c.esquema.isEmpty())
        c.esquema = alias.toUtf8();
    // A lookup that added a counter may have moved the others: only this one is remembered.
    ultimoContador_ = &c;
    ultimoAlias_ = alias;
    ultimaTabla_ = tabla;
    return c;
}

void Conexion::olvidarContadores() {
    ultimoContador_ = nullptr;
    contadores_.clear();
}

int64_t Conexion::leerContador(const QString& alias, const QString& tabla) {
    Sentencia st(*this,
                 preparar("SELECT SiguienteContador FROM " + Identificador(alias) +
                          ".MSysTablas WHERE Nombre=?1"),
                 OperacionSqlite::Lectura, tabla);
    const QByteArray nombre = tabla.toUtf8();
    sqlite3_bind_text(st, 1, nombre.constData(), static_cast<int>(nombre.size()), SQLITE_STATIC);
    // A table with no row in MSysTablas starts at 1.
    return st.paso() ? sqlite3_column_int64(st, 0) : 1;
}

void Conexion::escribirContador(const QString& alias, const QString& tabla, int64_t valor) {
    Sentencia st(*this,
                 preparar("UPDATE " + Identificador(alias) +
                          ".MSysTablas SET SiguienteContador=?1 WHERE Nombre=?2"),
                 OperacionSqlite::Escritura, tabla);
    const QByteArray nombre = tabla.toUtf8();
    sqlite3_bind_int64(st, 1, valor);
    sqlite3_bind_text(st, 2, nombre.constData(), static_cast<int>(nombre.size()), SQLITE_STATIC);
    st.ejecutar();
}

int64_t Conexion::proponerContador(const QString& alias, const QString& tabla, uint64_t* serie) {
    *serie = 0;
    // With no transaction open, the value is only read and nothing is reserved; the row's write
    // goes through asegurarContador, which stores the counter.
    if (sqlite3_get_autocommit(db_))
        return leerContador(alias, tabla);
    Contador& c = contador(alias, tabla);
    if (!contadorValido(c)) {
        c.siguiente = leerContador(alias, tabla);
        c.serie = serie_;
        c.sucio = false;
    }
    c.sucio = true;
    *serie = serie_;
    // Post-increment reserves the value: with siguiente 7 it returns 7 and leaves 8, marked dirty
    // for volcarContadores.
    return c.siguiente++;
}

int64_t Conexion::asegurarContador(const QString& alias, const QString& tabla, int64_t valor,
                                   bool propuestoSinReserva) {
    Contador& c = contador(alias, tabla);
    if (!contadorValido(c)) {
        c.siguiente = leerContador(alias, tabla);
        c.serie = serie_;
        c.sucio = false;
    }
    // A value proposed outside this transaction may have been taken since: with valor 5 and
    // siguiente 9, the row gets 9 and the counter moves to 10.
    if (propuestoSinReserva && valor < c.siguiente)
        valor = c.siguiente;
    if (valor >= c.siguiente) {
        c.siguiente = valor + 1;
        c.sucio = true;
    }
    // With no program transaction level open, the new value is written to the file at once instead
    // of waiting for volcarContadores.
    if (nivel_ == 0 && c.sucio) {
        escribirContador(alias, tabla, c.siguiente);
        c.sucio = false;
    }
    return valor;
}

void Conexion::numerarFilas(const QString& alias, const QString& tabla, const QString& campo,
                            int64_t desde) {
    Contador& c = contador(alias, tabla);
    if (!contadorValido(c)) {
        c.siguiente = leerContador(alias, tabla);
        c.serie = serie_;
        c.sucio = false;
    }
    const QByteArray t = NombreCompleto(alias, tabla);
    const QByteArray f = Identificador(campo);
    {
        Sentencia st(*this,
                     preparar("UPDATE " + t + " SET " + f + "=?1+(rowid-?2) WHERE rowid>=?2 AND " +
                              f + " IS NULL"),
                     OperacionSqlite::Escritura, tabla);
        sqlite3_bind_int64(st, 1, c.siguiente);
        sqlite3_bind_int64(st, 2, desde);
        st.ejecutar();
    }
    // The maximum also covers values the SQL wrote itself, so the counter ends above them.
    Sentencia st(*this, preparar("SELECT max(" + f + ") FROM " + t + " WHERE rowid>=?1"),
                 OperacionSqlite::Lectura, tabla);
    sqlite3_bind_int64(st, 1, desde);
    if (st.paso() && sqlite3_column_type(st, 0) != SQLITE_NULL) {
        const int64_t maximo = sqlite3_column_int64(st, 0);
        if (maximo >= c.siguiente) {
            c.siguiente = maximo + 1;
            c.sucio = true;
        }
    }
    if (nivel_ == 0 && c.sucio) {
        escribirContador(alias, tabla, c.siguiente);
        c.sucio = false;
    }
}

// Writes back each dirty counter to its file's MSysTablas; clean ones are skipped.
void Conexion::volcarContadores() {
    for (auto it = contadores_.begin(); it != contadores_.end(); ++it) {
        if (!it->sucio)
            continue;
        const qsizetype corte = it.key().indexOf(QChar(0x1f));
        escribirContador(it.key().left(corte), it.key().mid(corte + 1), it->siguiente);
        it->sucio = false;
    }
}

