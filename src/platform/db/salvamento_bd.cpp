// The salvage of a damaged database: its rows copied range by range into a new file, around the
// pages that cannot be read.

#include "platform/db/salvamento_bd.h"

#include "platform/db/conexion.h"
#include "platform/db/errores_jet.h"
#include "platform/db/sql/traductor_sql.h"

#include <QFile>
#include <sqlite3.h>

#include <fcntl.h>
#include <limits>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace ErroresJet;

AvanceSqlite::AvanceSqlite(sqlite3* db, const std::function<void()>& avance)
    : db_(db), avance_(avance) {
    if (avance_)
        sqlite3_progress_handler(db_, 4096, &AvanceSqlite::Llamar, this);
}

AvanceSqlite::~AvanceSqlite() {
    if (avance_)
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
}

int AvanceSqlite::Llamar(void* yo) {
    static_cast<AvanceSqlite*>(yo)->avance_();
    return 0;
}

namespace salvamento_bd {
namespace {

// A failure that says the rows read are damaged, not that the copy cannot be written.
bool FilasDanadas(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    case SQLITE_FORMAT:
    case SQLITE_RANGE:
        return true;
    default:
        return false;
    }
}

struct Finalizar {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using SentenciaPropia = std::unique_ptr<sqlite3_stmt, Finalizar>;

struct TablaEsquema {
    QString nombre;
    QByteArray sql;
    QList<QByteArray> columnas;
    QList<QByteArray> indices; // every index of the table, SQLite's own among them
};

struct Esquema {
    QList<TablaEsquema> tablas;
    QList<QByteArray> indices;
};

QByteArray Texto(sqlite3_stmt* st, int columna) {
    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, columna)),
                      sqlite3_column_bytes(st, columna));
}

// The tables and indexes as sqlite_master keeps them: without them nothing can be saved.
Esquema LeerEsquema(sqlite3* db, const QString& ruta) {
    Esquema e;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT type, name, sql FROM main.sqlite_master WHERE sql IS NOT NULL "
                                "AND substr(name, 1, 7) <> 'sqlite_' AND type IN ('table', 'index') "
                                "ORDER BY rowid",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (Texto(st, 0) == "table")
                e.tablas.append({QString::fromUtf8(Texto(st, 1)), Texto(st, 2), {}, {}});
            else
                e.indices.append(Texto(st, 2));
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw ErrorJet(FormatoNoReconocido, ruta);
    for (TablaEsquema& t : e.tablas) {
        const QByteArray sql = "PRAGMA main.table_info(" + Identificador(t.nombre) + ')';
        rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                t.columnas.append(Identificador(QString::fromUtf8(Texto(st, 1))));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE || t.columnas.isEmpty())
            throw ErrorJet(FormatoNoReconocido, ruta);
        rc = sqlite3_prepare_v2(db,
                                "SELECT name FROM main.sqlite_master WHERE type = 'index' AND "
                                "tbl_name = ?1",
                                -1, &st, nullptr);
        const QByteArray nombre = t.nombre.toUtf8();
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, nombre.constData(), static_cast<int>(nombre.size()),
                              SQLITE_STATIC);
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                t.indices.append(Identificador(QString::fromUtf8(Texto(st, 0))));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw ErrorJet(FormatoNoReconocido, ruta);
    }
    return e;
}

// The copy of one table's rows, range by range.
class CopiaTabla {
public:
    CopiaTabla(sqlite3* db, const TablaEsquema& t) : db_(db) {
        const QByteArray id = Identificador(t.nombre);
        const QByteArray columnas = t.columnas.join(", ");
        // The row numbers go along: the ranges lost then say where the gaps are.
        const QByteArray insertar = "INSERT INTO salvada." + id + " (_rowid_, " + columnas +
                                    ") SELECT _rowid_, " + columnas + " FROM main." + id;
        rango_ = Preparar(insertar + " WHERE _rowid_ BETWEEN ?1 AND ?2");
        // A range is read up to the row after its last: one row alone is looked up, so that the
        // page after it does not count against it.
        fila_ = Preparar(insertar + " WHERE _rowid_ = ?1");
        extremos_.push_back({Preparar("SELECT min(_rowid_) FROM main." + id),
                          Preparar("SELECT max(_rowid_) FROM main." + id)});
        // Every index holds every row number: when the table's first or last page cannot be read,
        // its indexes still tell where the rows begin and end.
        for (const QByteArray& indice : t.indices)
            extremos_.push_back({Preparar("SELECT min(_rowid_) FROM main." + id + " INDEXED BY " + indice),
                              Preparar("SELECT max(_rowid_) FROM main." + id + " INDEXED BY " + indice)});
        siguiente_ = Preparar("SELECT _rowid_ FROM main." + id +
                              " WHERE _rowid_ >= ?1 ORDER BY _rowid_ LIMIT 1");
    }

    // The rows of the range copied: their number, or nothing when the range cannot be read.
    std::optional<long> copiar(qint64 desde, qint64 hasta) {
        sqlite3_stmt* st = desde == hasta ? fila_.get() : rango_.get();
        sqlite3_bind_int64(st, 1, desde);
        if (desde != hasta)
            sqlite3_bind_int64(st, 2, hasta);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc == SQLITE_DONE)
            return sqlite3_changes(db_);
        comprobar(rc);
        return std::nullopt;
    }

    // The first and last row numbers; nothing for an empty table.
    std::optional<std::pair<qint64, qint64>> limites() {
        std::optional<qint64> desde, hasta;
        bool leidoDesde = false, leidoHasta = false;
        for (const Extremos& e : extremos_) {
            bool leido = false;
            if (!leidoDesde) {
                desde = valor(e.minimo.get(), leido);
                leidoDesde = leido;
            }
            if (!leidoHasta) {
                hasta = valor(e.maximo.get(), leido);
                leidoHasta = leido;
            }
        }
        if ((leidoDesde && !desde) || (leidoHasta && !hasta))
            return std::nullopt;
        // Nothing tells where the rows begin: numbers start at 1.
        if (!leidoDesde)
            desde = 1;
        if (!leidoHasta)
            hasta = sondearFinal(*desde);
        return std::pair(*desde, *hasta);
    }

private:
    struct Extremos {
        SentenciaPropia minimo, maximo;
    };

    SentenciaPropia Preparar(const QByteArray& sql) {
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr);
        SentenciaPropia propia(st);
        if (rc != SQLITE_OK)
            comprobar(rc);
        if (!st)
            throw ErrorJet(FormatoNoReconocido);
        return propia;
    }

    // A failure that is not damage stops the salvage.
    void comprobar(int rc) const {
        if (!FilasDanadas(rc))
            throw ErrorDesdeSqlite(db_, sqlite3_extended_errcode(db_), OperacionSqlite::Escritura);
    }

    // The one value of a query; leido false when it could not be read.
    std::optional<qint64> valor(sqlite3_stmt* st, bool& leido) {
        const int rc = sqlite3_step(st);
        std::optional<qint64> v;
        if (rc == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            v = sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
        leido = rc == SQLITE_ROW || rc == SQLITE_DONE;
        if (!leido)
            comprobar(rc);
        return v;
    }

    // Nothing tells where the rows end: looks for the end from desde in growing steps. A step
    // that finds nothing beyond it is the end; when every step beyond the last row read fails,
    // the damaged page is the last one, and the end is the first step that failed.
    qint64 sondearFinal(qint64 desde) {
        qint64 primerFallo = desde;
        bool fallando = false;
        qint64 paso = 1;
        qint64 x = desde;
        for (int i = 0; i < 63; ++i) {
            sqlite3_stmt* st = siguiente_.get();
            sqlite3_bind_int64(st, 1, x);
            bool leido = false;
            const std::optional<qint64> fila = valor(st, leido);
            if (!leido) {
                if (!fallando)
                    primerFallo = x;
                fallando = true;
            } else if (!fila) {
                return x - 1;
            } else {
                fallando = false;
                x = std::max(x, *fila);
            }
            if (x > std::numeric_limits<qint64>::max() - paso)
                break;
            x += paso;
            paso *= 2;
        }
        return fallando ? primerFallo : x;
    }

    sqlite3* db_;
    SentenciaPropia rango_, fila_, siguiente_;
    std::vector<Extremos> extremos_;
};

// Copies the table's rows, halving every range that cannot be read.
InformeReparacion::Tabla CopiarTabla(sqlite3* db, const TablaEsquema& t,
                                     const std::function<void()>& avance) {
    InformeReparacion::Tabla informe;
    informe.nombre = t.nombre;
    CopiaTabla copia(db, t);
    const auto limites = copia.limites();
    if (!limites || limites->second < limites->first)
        return informe;
    std::vector<std::pair<qint64, qint64>> pendientes{*limites};
    while (!pendientes.empty()) {
        const auto [desde, hasta] = pendientes.back();
        pendientes.pop_back();
        if (avance)
            avance();
        if (const std::optional<long> filas = copia.copiar(desde, hasta)) {
            informe.filas += *filas;
            continue;
        }
        if (desde == hasta) {
            if (!informe.perdidos.isEmpty() && informe.perdidos.last().second == desde - 1)
                informe.perdidos.last().second = desde;
            else
                informe.perdidos.append({desde, desde});
            continue;
        }
        const qint64 mitad = desde + (hasta - desde) / 2;
        // The lower half first, so that the ranges lost come in order.
        pendientes.push_back({mitad + 1, hasta});
        pendientes.push_back({desde, mitad});
    }
    return informe;
}

bool Ejecutar(sqlite3* db, const QByteArray& sql) {
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A connection of its own to the new file, closed when it goes.
class Nueva {
public:
    explicit Nueva(const QByteArray& nativa) {
        if (sqlite3_open_v2(nativa.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fallo();
        sqlite3_extended_result_codes(db_, 1);
        SqlJet::RegistrarFunciones(db_);
    }
    ~Nueva() { sqlite3_close_v2(db_); }
    Nueva(const Nueva&) = delete;
    Nueva& operator=(const Nueva&) = delete;

    void ejecutar(const QByteArray& sql) {
        if (!Ejecutar(db_, sql))
            fallo();
    }
    [[noreturn]] void fallo() const {
        throw ErrorDesdeSqlite(db_, db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN,
                               OperacionSqlite::Escritura);
    }

private:
    sqlite3* db_ = nullptr;
};

// Detaches the new file when it goes.
class Adjunta {
public:
    Adjunta(sqlite3* db, const QByteArray& nativa) : db_(db) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, "ATTACH DATABASE ?1 AS salvada", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, nativa.constData(), static_cast<int>(nativa.size()),
                              SQLITE_STATIC);
            rc = sqlite3_step(st);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw ErrorDesdeSqlite(db_, sqlite3_extended_errcode(db_), OperacionSqlite::Escritura);
        // Each range is a transaction of its own, so that a range that fails leaves nothing
        // behind and the next starts clean; the file is synced and checked once whole.
        Ejecutar(db_, "PRAGMA salvada.synchronous=OFF");
        Ejecutar(db_, "PRAGMA salvada.journal_mode=MEMORY");
    }
    ~Adjunta() { Ejecutar(db_, "DETACH DATABASE salvada"); }
    Adjunta(const Adjunta&) = delete;
    Adjunta& operator=(const Adjunta&) = delete;

private:
    sqlite3* db_;
};

} // namespace
} // namespace salvamento_bd

QList<InformeReparacion::Tabla> SalvarFilas(sqlite3* origen, const QString& ruta,
                                           const QString& destino,
                                           const std::function<void()>& avance) {
    using namespace salvamento_bd;
    const Esquema esquema = LeerEsquema(origen, ruta);
    const QByteArray nativa = QFile::encodeName(destino);
    const int fd = ::open(nativa.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw ErrorJet(RutaNoValida, destino);
    ::close(fd);
    QList<InformeReparacion::Tabla> tablas;
    try {
        {
            Nueva nueva(nativa);
            nueva.ejecutar("PRAGMA journal_mode=DELETE");
            nueva.ejecutar("BEGIN");
            for (const TablaEsquema& t : esquema.tablas)
                nueva.ejecutar(t.sql);
            nueva.ejecutar("COMMIT");
        }
        {
            Adjunta adjunta(origen, nativa);
            AvanceSqlite progreso(origen, avance);
            for (const TablaEsquema& t : esquema.tablas)
                tablas.append(CopiarTabla(origen, t, avance));
        }
        // The indexes are built from the rows the copy holds, never copied from damaged pages.
        Nueva nueva(nativa);
        nueva.ejecutar("BEGIN");
        for (const QByteArray& sql : esquema.indices)
            nueva.ejecutar(sql);
        nueva.ejecutar("COMMIT");
    } catch (...) {
        QFile::remove(destino);
        throw;
    }
    return tablas;
}
