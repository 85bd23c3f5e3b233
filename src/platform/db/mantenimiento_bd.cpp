// Compaction and repair of databases nobody has open, each through a connection of its own.

#include "platform/db/conectar.h"
#include "platform/db/conexion.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/sql/traductor_sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

using namespace ErroresJet;

namespace {

// A database file opened alone, with the exclusive lock that keeps the family's programs out.
class FicheroExclusivo {
public:
    FicheroExclusivo(const QString& ruta, const QString& conectar) : ruta_(ruta) {
        const QFileInfo info(ruta);
        if (!info.exists()) {
            if (ruta.isEmpty() || !info.absoluteDir().exists())
                throw ErrorJet(RutaNoValida, ruta);
            throw ErrorJet(ErroresJet::FicheroNoEncontrado, ruta);
        }
        if (!bloqueo_.tomar(ruta, true))
            throw ErrorJet(FicheroEnUso, ruta);
        try {
            const QByteArray nativa = QFile::encodeName(ruta);
            if (sqlite3_open_v2(nativa.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                throw ErrorJet(FicheroNoAbrible, ruta);
            sqlite3_extended_result_codes(db_, 1);
            // The indexes of text fields sort by the collation: checking or rebuilding them
            // needs it.
            SqlJet::RegistrarFunciones(db_);
            sqlite3_stmt* st = nullptr;
            int rc = sqlite3_prepare_v2(db_,
                                        "SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                        "name='MSysTablas'",
                                        -1, &st, nullptr);
            if (rc == SQLITE_OK)
                rc = sqlite3_step(st);
            const bool nuestra = rc == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
            sqlite3_finalize(st);
            if (!nuestra) {
                if ((sqlite3_extended_errcode(db_) & 0xff) == SQLITE_BUSY)
                    throw ErrorJet(FicheroEnUso, ruta);
                throw ErrorJet(FormatoNoReconocido, ruta);
            }
            ComprobarClave(db_, "main", conectar);
        } catch (...) {
            cerrar();
            throw;
        }
    }
    ~FicheroExclusivo() { cerrar(); }
    FicheroExclusivo(const FicheroExclusivo&) = delete;
    FicheroExclusivo& operator=(const FicheroExclusivo&) = delete;

    sqlite3* db() const { return db_; }
    void cerrar() {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    // True when SQLite finds nothing wrong in the file.
    bool integro() const {
        sqlite3_stmt* st = nullptr;
        bool bien = false;
        if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            bien = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
        sqlite3_finalize(st);
        return bien;
    }

    // Writes a compacted copy into destino, a new file readable by its owner only.
    void compactarEn(const QString& destino) const {
        const QByteArray nativa = QFile::encodeName(destino);
        QFile::remove(destino);
        const int fd = ::open(nativa.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            throw ErrorJet(RutaNoValida, destino);
        ::close(fd);
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, nativa.constData(), static_cast<int>(nativa.size()),
                              SQLITE_STATIC);
            rc = sqlite3_step(st);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            ErrorSistema error =
                ErrorDesdeSqlite(db_, sqlite3_extended_errcode(db_), OperacionSqlite::Escritura, ruta_);
            QFile::remove(destino);
            throw error;
        }
        // The copy must be on the disk before it replaces anything.
        const int sincronizar = ::open(nativa.constData(), O_RDWR | O_CLOEXEC);
        if (sincronizar >= 0) {
            ::fsync(sincronizar);
            ::close(sincronizar);
        }
    }

    // Copies the rows table by table into a new file and builds the indexes there from them: what
    // a damaged index or free page cannot spoil. Throws when rows cannot be read.
    void salvarEn(const QString& destino) const {
        const QByteArray nativa = QFile::encodeName(destino);
        QFile::remove(destino);
        const int fd = ::open(nativa.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            throw ErrorJet(RutaNoValida, destino);
        ::close(fd);
        QList<QByteArray> tablas, nombres, indices;
        {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db_,
                               "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                               "AND name NOT LIKE 'sqlite_%'",
                               -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QByteArray tipo(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                const QByteArray sql(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
                if (tipo == "table") {
                    tablas.append(sql);
                    nombres.append(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
                } else if (tipo == "index") {
                    indices.append(sql);
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3* nueva = nullptr;
        bool bien = sqlite3_open_v2(nativa.constData(), &nueva, SQLITE_OPEN_READWRITE, nullptr) ==
                    SQLITE_OK;
        if (bien) {
            SqlJet::RegistrarFunciones(nueva);
            bien = sqlite3_exec(nueva, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) ==
                   SQLITE_OK;
            for (const QByteArray& sql : tablas)
                bien = bien && sqlite3_exec(nueva, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        sqlite3_close(nueva);
        nueva = nullptr;
        if (bien) {
            sqlite3_stmt* st = nullptr;
            bien = sqlite3_prepare_v2(db_, "ATTACH DATABASE ?1 AS salvada", -1, &st, nullptr) == SQLITE_OK;
            if (bien) {
                sqlite3_bind_text(st, 1, nativa.constData(), static_cast<int>(nativa.size()),
                                  SQLITE_STATIC);
                bien = sqlite3_step(st) == SQLITE_DONE;
            }
            sqlite3_finalize(st);
            // "WHERE 1" keeps SQLite from copying the old index pages along with the rows.
            for (const QByteArray& t : nombres) {
                const QByteArray id = Identificador(QString::fromUtf8(t));
                const QByteArray sql = "INSERT INTO salvada." + id + " SELECT * FROM main." + id +
                                       " WHERE 1";
                bien = bien && ejecutar(sql.constData());
            }
            ejecutar("DETACH DATABASE salvada");
        }
        if (bien) {
            bien = sqlite3_open_v2(nativa.constData(), &nueva, SQLITE_OPEN_READWRITE, nullptr) ==
                   SQLITE_OK;
            if (bien)
                SqlJet::RegistrarFunciones(nueva);
            for (const QByteArray& sql : indices)
                bien = bien && sqlite3_exec(nueva, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_close(nueva);
        }
        if (!bien) {
            QFile::remove(destino);
            throw ErrorJet(FormatoNoReconocido, ruta_);
        }
    }

    bool ejecutar(const char* sql) const {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    QString ruta_;
    BloqueoFichero bloqueo_;
    sqlite3* db_ = nullptr;
};

QString Provisional(const QString& ruta) {
    return ruta + QStringLiteral(".compactando");
}

bool MismoFichero(const QString& a, const QString& b) {
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

void Reemplazar(const QString& nuevo, const QString& ruta) {
    if (::rename(QFile::encodeName(nuevo).constData(), QFile::encodeName(ruta).constData()) != 0) {
        QFile::remove(nuevo);
        throw ErrorJet(ErrorDisco);
    }
}

} // namespace

void EspacioTrabajo::compactDatabase(const QString& origen, const QString& destino,
                                     const QString& conectar) {
    const bool enSuSitio = destino.isEmpty() || (QFileInfo::exists(destino) && MismoFichero(origen, destino));
    if (!enSuSitio && QFileInfo::exists(destino))
        throw ErrorJet(BaseYaExiste);
    FicheroExclusivo f(origen, conectar);
    if (!f.integro())
        throw ErrorJet(FormatoNoReconocido, origen);
    if (!enSuSitio) {
        f.compactarEn(destino);
        return;
    }
    const QString provisional = Provisional(origen);
    f.compactarEn(provisional);
    f.cerrar();
    Reemplazar(provisional, origen);
}

void EspacioTrabajo::repairDatabase(const QString& ruta, const QString& conectar) {
    FicheroExclusivo f(ruta, conectar);
    if (!f.integro()) {
        // Damaged indexes are rebuilt from the rows; damaged pages are left behind by copying
        // the rows to a new file.
        f.ejecutar("REINDEX");
        if (!f.integro()) {
            const QString provisional = Provisional(ruta);
            f.salvarEn(provisional);
            f.cerrar();
            {
                FicheroExclusivo copia(provisional, conectar);
                if (!copia.integro()) {
                    copia.cerrar();
                    QFile::remove(provisional);
                    throw ErrorJet(FormatoNoReconocido, ruta);
                }
            }
            Reemplazar(provisional, ruta);
            return;
        }
    }
    const QString provisional = Provisional(ruta);
    f.compactarEn(provisional);
    f.cerrar();
    Reemplazar(provisional, ruta);
}

bool EspacioTrabajo::checkDatabase(const QString& ruta, const QString& conectar) {
    return FicheroExclusivo(ruta, conectar).integro();
}
