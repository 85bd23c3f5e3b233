#pragma once

#include "platform/db/constantes_dao.h"
#include "platform/db/definicion_tabla.h"
#include "platform/db/insercion_filas.h"
#include "platform/db/recordset.h"
#include "platform/db/sql/traductor_sql.h"
#include "platform/text/importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

struct EstadoBase;
struct sqlite3_stmt;

// A row of a query as BaseDatos::recorrerConsulta hands it, read where it lies: each column as
// valor() gives it (ValoresCampo's rules), or straight into the type the caller wants, without a
// variant for the usual stored forms. Valid only during the call.
class FilaConsulta {
public:
    int columnas() const { return static_cast<int>(tipos_.size()); }
    bool nula(int columna) const;
    QVariant valor(int columna) const;
    // valor().toString(): "" for Null.
    QString texto(int columna) const;
    // valor().toLongLong(): 0 for Null.
    qint64 entero(int columna) const;
    // The money of the value: nothing for Null, nor for a number money cannot hold.
    std::optional<Importe> importe(int columna) const;
    // The day of the value, without its time: nothing for Null, nor for what is no date.
    std::optional<QDate> fecha(int columna) const;

private:
    friend class BaseDatos;
    FilaConsulta(sqlite3_stmt* sentencia, const QList<int>& tipos)
        : st_(sentencia), tipos_(tipos) {}
    int almacenado(int columna) const; // SQLite's storage class; 3265 for no such column
    sqlite3_stmt* st_;
    const QList<int>& tipos_;
};

// An open database, as the program's code holds it: a handle that can be copied, every copy the
// same database. Opened by EspacioTrabajo; close() closes it and its recordsets, and any later use
// raises 3420.
class BaseDatos {
public:
    BaseDatos() = default;

    bool isOpen() const;
    // The path as it was opened.
    QString name() const;
    QString connect() const;
    bool updatable() const;

    // A table by name (its current index the primary one), or SQL in the program's dialect. tipo
    // TipoRecordset: by default a table recordset for a table name and a dynaset for SQL.
    // opciones OpcionRecordset (SoloLectura, SoloAnadir); bloqueo BloqueoRecordset (pessimistic
    // by default, as the engine does). "?" in the SQL stand for the parameters.
    Recordset openRecordset(const QString& origen, int tipo = TipoRecordset::Predeterminado,
                            int opciones = 0, int bloqueo = BloqueoRecordset::Predeterminado);
    Recordset openRecordset(const QString& sql, const QVariantList& parametros,
                            int tipo = TipoRecordset::Predeterminado, int opciones = 0,
                            int bloqueo = BloqueoRecordset::Predeterminado);

    // Runs an action query or DDL in the program's dialect; "?" stand for the parameters. A
    // statement is all or nothing: a failure in any row undoes it and raises the error, as if
    // the engine's "fail on error" option were always given. A select query raises 3065.
    void execute(const QString& sql, const QVariantList& parametros = {}, int opciones = 0);
    // Many new rows of a table, its columns named once (see InsercionFilas): 3078 for no such
    // table, 3265 for no such column, 3027 when the database is read-only.
    InsercionFilas prepararInsercion(const QString& tabla, const QStringList& columnas);
    // Rows changed by the last execute.
    long recordsAffected() const;

    // Long lists read a page at a time, without a recordset holding every row. sql is a query of
    // the program's dialect, "?" its parameters.
    // The query's columns, names and types.
    QList<DefinicionCampo> camposConsulta(const QString& sql) const;
    // Rows desde .. desde + filas - 1 of the query, in its order (from 0).
    QList<QVector<QVariant>> leerFilas(const QString& sql, const QVariantList& parametros,
                                       long desde, long filas) const;
    // How many rows the query gives.
    long contarFilas(const QString& sql, const QVariantList& parametros) const;
    // A condition on a field of a query's rows: comparacion "<", "<=", ">", ">=" or "=", by the
    // field's own collation (a Null meets none).
    struct CondicionFila {
        QString campo;
        QString comparacion;
        QVariant valor;
    };
    // The position (from 0) of the first row of the query, in its order, that meets every
    // condition (the last one with ultima); -1 when none does.
    long buscarFila(const QString& sql, const QVariantList& parametros,
                    const QList<CondicionFila>& condiciones, bool ultima = false) const;
    // Hands every row of the query, in order, to leer until it answers false.
    void recorrerFilas(const QString& sql, const QVariantList& parametros,
                       const std::function<bool(const QVector<QVariant>&)>& leer) const;
    // The same, each row read in place by leer: for long runs of rows, with no variant per value.
    void recorrerConsulta(const QString& sql, const QVariantList& parametros,
                          const std::function<bool(const FilaConsulta&)>& leer) const;

    ColeccionTablas tableDefs() const;
    // A free definition, to fill and append to tableDefs().
    DefinicionTabla createTableDef(const QString& nombre = QString(), long atributos = 0,
                                   const QString& tablaOrigen = QString(),
                                   const QString& conectar = QString()) const;
    // DDL read by the translator, applied to the catalogue.
    void aplicar(const SqlJet::SentenciaDdl& sentencia);

    // Changes the database password; the old one must match (3031).
    void newPassword(const QString& anterior, const QString& nueva);
    // A consistent copy of the open database, readable by its owner only, even while other
    // programs use it; not inside a transaction of this workspace (3219). Written to a new file
    // beside destino and renamed over it: a link standing at destino is replaced, not followed,
    // and a copy that fails leaves the previous destino as it was.
    void copiar(const QString& destino) const;

    // Runs DDL statements of the program's dialect as one step: a table and its indexes are
    // created together or not at all (a failed statement undoes the ones before it).
    void ejecutarDdl(const QStringList& sentencias);

    // What the translator knows of this database's tables.
    const SqlJet::Catalogo& catalogo() const;

    void close();

private:
    friend class EspacioTrabajo;
    explicit BaseDatos(std::shared_ptr<EstadoBase> estado) : e_(std::move(estado)) {}
    EstadoBase& estado() const;
    std::shared_ptr<EstadoBase> e_;
};
