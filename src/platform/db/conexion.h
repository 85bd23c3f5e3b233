#pragma once

#include "platform/db/errores_jet.h"
#include "platform/sistema/bloqueo_fichero.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class CatalogoBD;
class Conexion;
class Filas;

// A statement of the connection's cache, reset when it goes out of scope so that no statement
// keeps a read lock on a file between two calls of the layer.
class Sentencia {
public:
    Sentencia(Conexion& conexion, sqlite3_stmt* sentencia, OperacionSqlite operacion,
              QString objeto = QString())
        : cx_(conexion), st_(sentencia), operacion_(operacion), objeto_(std::move(objeto)) {}
    ~Sentencia();
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    sqlite3_stmt* get() const { return st_; }
    operator sqlite3_stmt*() const { return st_; }
    // One step: true with a row, false when done; a failure throws the engine's error.
    bool paso();
    // Steps to the end.
    void ejecutar();

private:
    Conexion& cx_;
    sqlite3_stmt* st_;
    OperacionSqlite operacion_;
    QString objeto_;
};

// A database file attached to the connection: its schema alias, the advisory lock the layer holds
// on it and its catalogue of tables. Several open databases of the same file share it.
struct Adjunto {
    QString alias;
    QString ruta;        // canonical path
    bool exclusivo = false;
    bool escribible = false; // attached read-write
    int usos = 0;
    BloqueoFichero bloqueo;
    std::unique_ptr<CatalogoBD> catalogo;
};

// The workspace's one SQLite connection. Its main database is an empty private file (a file, so
// that a commit over several attached databases is atomic), and every database that is opened is
// attached to it under an alias of its own. Keeps the prepared statements, the transaction levels,
// a count of changes that tells recordsets their rows may be stale, and the tables' counters.
class Conexion {
public:
    // Raises the engine's error, naming the file, when the main database cannot be made (3026 a
    // full disk, 3027 a read-only folder, 3028 any other cause): there is no fallback in memory,
    // which would leave transactions over two files without their atomic commit.
    Conexion();
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    sqlite3* db() const { return db_; }

    // A prepared statement of the layer's own, kept for later calls with the same text until the
    // files it names are detached: its pointer stays good until then.
    sqlite3_stmt* preparar(const QByteArray& sql);
    // A statement of the program's SQL, used once.
    struct Finalizar {
        void operator()(sqlite3_stmt* sentencia) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizar> prepararUnica(const QString& sql);
    // A query of the program's SQL that its caller steps to the end, or gives up, before it asks
    // for another: kept, its parameters cleared, for the next call with the same text (a bounded
    // number of them) until the files it names are detached.
    sqlite3_stmt* prepararConsulta(const QString& sql);
    // Runs a statement without results; not kept.
    void ejecutar(const QByteArray& sql, OperacionSqlite operacion = OperacionSqlite::Escritura,
                  const QString& objeto = QString());
    // Drops the prepared statements that name an alias (before it is detached).
    void olvidarSentencias(const QString& alias);

    // The attachment of a file, attaching it when needed. Throws 3024/3044 for a missing file or
    // path, 3027 for a read-only file opened for writing, 3045 when an exclusive open meets another holder and 3356 when a shared open meets an
    // exclusive one, 3343 for a file that is not one of our databases.
    Adjunto& adjuntar(const QString& ruta, bool exclusivo, bool escribir);
    void soltar(Adjunto& adjunto);
    Adjunto* adjunto(const QString& alias);

    // Transactions of the program, nested up to five levels. The level is the one SQLite has:
    // a full disk or an I/O error may make it end the whole transaction by itself. The program
    // then rolls back the levels it opened, each a quiet success, and a commit of one of them
    // raises the error that ended it.
    int nivel() const;
    void beginTrans();
    void commitTrans();
    void rollback();

    // After a statement failed with error: when SQLite ended the transaction, the levels of the
    // program and the layer's steps end with it, and what they kept goes.
    void trasFallo(const ErrorSistema& error);

    // A step of the layer that runs several statements as one: all or nothing.
    class Atomico {
    public:
        explicit Atomico(Conexion& conexion);
        ~Atomico();
        Atomico(const Atomico&) = delete;
        Atomico& operator=(const Atomico&) = delete;
        void confirmar();

    private:
        Conexion& cx_;
        QByteArray nombre_;
        uint64_t cargasCatalogo_ = 0;
        uint64_t serie_ = 0;
        bool abierto_ = true;
    };

    // Counts the readings of the catalogues: a step undone after one reads them again, so that a
    // definition it made does not outlive it.
    void catalogoCargado() { ++cargasCatalogo_; }

    // Counts every change made through the connection and every rollback: rows a recordset read
    // before the count moved may be stale.
    uint64_t epoca() const { return epoca_; }
    void cambio() { ++epoca_; }

    // The counters of COUNTER fields. The next value of a table lives in its file's metadata; while
    // a transaction of the connection lasts, the value read in it is kept here (the transaction's
    // read lock keeps other processes from committing) and written back when the program's
    // transaction level ends.
    struct Contador {
        int64_t siguiente = 1;
        uint64_t serie = 0;
        bool sucio = false;
        QByteArray esquema; // the alias, as SQLite takes it
    };
    // The value for a new row. Inside a transaction it is reserved for it, and *serie says in
    // which (0 when it was only read).
    int64_t proponerContador(const QString& alias, const QString& tabla, uint64_t* serie);
    // Before a row of the table is written with valor, inside the write's transaction: the
    // counter goes above it. A proposed value not reserved in this transaction that another
    // writer took meanwhile is replaced: the answer is the value to write.
    int64_t asegurarContador(const QString& alias, const QString& tabla, int64_t valor,
                             bool propuestoSinReserva);
    uint64_t serie() const { return serie_; }
    // The counter rises above every value of the column in the rows from rowid desde on, and rows
    // without a value there get one (rows written by SQL).
    void numerarFilas(const QString& alias, const QString& tabla, const QString& campo,
                      int64_t desde);
    void volcarContadores();

    // The row a Find judges, read by the SQL function kFuncionFila(column).
    static constexpr const char* kFuncionFila = "ruk_valor_fila";
    void ponerFilaJuzgada(const Filas* filas, int fila) {
        filaJuzgada_ = filas;
        numeroFilaJuzgada_ = fila;
    }
    const Filas* filaJuzgada() const { return filaJuzgada_; }
    int numeroFilaJuzgada() const { return numeroFilaJuzgada_; }

    // Milliseconds a statement waits for another process's lock before it fails.
    void setEsperaBloqueo(int ms);
    int esperaBloqueo() const { return esperaBloqueo_; }

    // Tables with open recordsets: those cannot be dropped nor lose fields.
    void abrirTabla(const QString& alias, const QString& tabla, int delta);
    bool tablaAbierta(const QString& alias, const QString& tabla) const;

private:
    bool contadorValido(const Contador& c) const;
    Contador& contador(const QString& alias, const QString& tabla);
    void olvidarContadores();
    int64_t leerContador(const QString& alias, const QString& tabla);
    void escribirContador(const QString& alias, const QString& tabla, int64_t valor);
    void finTransaccion();
    void recargarCatalogos();
    void comprobarTransaccion(const ErrorSistema* causa = nullptr);
    // Where the journal binding the files the transaction writes goes; empty when it writes none.
    QString carpetaCommit() const;
    // Releases a savepoint of the program or of a step.
    void liberar(const QByteArray& savepoint);

    sqlite3* db_ = nullptr;
    QString rutaPrincipal_;
    QHash<QByteArray, sqlite3_stmt*> sentencias_;
    QHash<QString, sqlite3_stmt*> consultas_;
    std::vector<std::unique_ptr<Adjunto>> adjuntos_;
    int siguienteAlias_ = 1;
    int nivel_ = 0;
    int atomicos_ = 0;
    // Levels of the program that SQLite ended, not yet rolled back, and what ended them.
    int perdidos_ = 0;
    std::optional<ErrorSistema> errorPerdida_;
    uint64_t epoca_ = 1;
    uint64_t serie_ = 1;
    uint64_t cargasCatalogo_ = 0;
    QHash<QString, Contador> contadores_;
    // The counter last looked up: a long run of new rows asks for the same one each time. Any
    // change to contadores_ other than that lookup drops it.
    Contador* ultimoContador_ = nullptr;
    QString ultimoAlias_, ultimaTabla_;
    QHash<QString, int> tablasAbiertas_;
    int esperaBloqueo_ = 2000;
    const Filas* filaJuzgada_ = nullptr;
    int numeroFilaJuzgada_ = 0;
};

// "name" with inner quotes doubled, as SQLite identifiers are written.
QByteArray Identificador(const QString& nombre);
// "alias"."table"
QByteArray NombreCompleto(const QString& alias, const QString& tabla);
