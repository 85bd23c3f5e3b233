#pragma once

#include "platform/db/base_datos.h"
#include "platform/error_sistema.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class Conexion;
struct EstadoBase;

// What the repair of a database found and did.
struct InformeReparacion {
    enum class Estado {
        Sana,       // nothing wrong: only compacted
        Reindexada, // damaged indexes, built again from the rows
        Salvada,    // damaged pages: the rows that could be read were copied to a new file
    };
    // A table of a salvaged file: the rows copied, and the ranges of row numbers (first, last)
    // that could not be read.
    struct Tabla {
        QString nombre;
        long filas = 0;
        QList<std::pair<qint64, qint64>> perdidos;
    };
    Estado estado = Estado::Sana;
    QList<Tabla> tablas; // every table of a salvaged file, in the file's order

    // The tables that lost rows.
    QList<Tabla> conPerdidas() const;
};

// How a file rebuilt in place is put in its place.
struct OpcionesReconstruccion {
    // Where the original is kept before the rebuilt file takes its place: a new name (3204 when
    // it exists), readable by its owner only. Empty: the original is not kept.
    QString original;
    // Called every little while as the work goes on.
    std::function<void()> avance;
};

// The workspace: the databases the program opens and their transactions. All its databases share
// one SQLite connection, so that a transaction over the general and the data database commits or
// rolls back both. Every file opened is locked for the family's programs (shared, or exclusive
// for an exclusive open) so that they see it in use.
class EspacioTrabajo {
public:
    EspacioTrabajo();
    ~EspacioTrabajo();
    EspacioTrabajo(const EspacioTrabajo&) = delete;
    EspacioTrabajo& operator=(const EspacioTrabajo&) = delete;

    // conectar ";pwd=clave" for a database with a password (3031 when it does not match).
    // Errors: 3024 missing file, 3044 bad path, 3045 the file is in use (exclusive open), 3356
    // someone holds it exclusively, 3343 not a database of ours or damaged, 3027 a read-only file
    // opened for writing. The first opening makes the workspace's own file; when it cannot be
    // made the opening fails with 3026, 3027 or 3028 naming that file.
    BaseDatos openDatabase(const QString& ruta, bool exclusivo = false, bool soloLectura = false,
                           const QString& conectar = QString());
    // A new, empty database readable by its owner only, opened. conectar is the locale text the
    // program passes (";LANGID=0x0409;CP=1252;COUNTRY=0"), with ";pwd=clave" to give it a
    // password. opciones OpcionCrear::Instalacion makes a file of the program's installation
    // (a template, the legal database), readable by everyone. 3204 when the file exists.
    BaseDatos createDatabase(const QString& ruta, const QString& conectar = QString(),
                             int opciones = 0);

    // Transactions nest up to five levels (3003); commit or rollback without one raises 3034. A
    // commit that meets another program's lock raises a locked error and keeps the transaction.
    void beginTrans();
    void commitTrans();
    void rollback();
    int transactionLevel() const;

    // How long a statement waits for another program's lock before it raises the locked error.
    void setEsperaBloqueo(int milisegundos);

    QList<BaseDatos> databases() const;
    // Closes every database.
    void close();

    // Compacts a database that nobody has open into destino (a new file; 3204 when it exists),
    // or in place when destino is empty or the same file. The copy keeps the password and is
    // readable by its owner only. In place, the compacted copy is written beside the file and
    // checked before it takes the file's place (OpcionesReconstruccion).
    static void compactDatabase(const QString& origen, const QString& destino = QString(),
                                const QString& conectar = QString(),
                                const OpcionesReconstruccion& opciones = {});
    // Checks a database that nobody has open and rebuilds it, compacted: damaged indexes are
    // built again from the rows; past damaged pages, the rows that can be read are copied to a new
    // file. The rebuilt file is written beside the original and checked (integrity, password,
    // the same tables) before it takes its place; the original is never written. 3343 when
    // nothing can be saved: the file is no database, or its definitions cannot be read.
    static InformeReparacion repairDatabase(const QString& ruta, const QString& conectar = QString(),
                                            const OpcionesReconstruccion& opciones = {});
    // Whether SQLite finds nothing wrong in a database that nobody has open; raises what opening
    // it raises.
    static bool checkDatabase(const QString& ruta, const QString& conectar = QString());
    // Removes the journal a database written through the layer keeps beside it between commits
    // (its name and "-journal"), for a file handed on by itself once closed: nobody may have it
    // open.
    static void dropJournal(const QString& ruta);

private:
    std::shared_ptr<Conexion> conexion();
    std::shared_ptr<Conexion> cx_;
    std::vector<std::weak_ptr<EstadoBase>> bases_;
    int esperaBloqueo_ = 2000;
};

// Runs the steps as one transaction of the workspace: committed when they end, rolled back when
// they throw. The error that stopped them is the one that goes on, never one of the rollback's.
template <class Pasos>
auto EnTransaccion(EspacioTrabajo& espacio, Pasos&& pasos) {
    espacio.beginTrans();
    try {
        if constexpr (std::is_void_v<decltype(pasos())>) {
            pasos();
            espacio.commitTrans();
        } else {
            auto r = pasos();
            espacio.commitTrans();
            return r;
        }
    } catch (...) {
        try {
            espacio.rollback();
        } catch (const ErrorSistema&) {
        }
        throw;
    }
}
