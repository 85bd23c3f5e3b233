#pragma once

#include "platform/db/sql/traductor_sql.h"

#include <QString>
#include <cstdint>
#include <vector>

class Conexion;
struct sqlite3;

// A table as the engine defines it: its fields with their types, sizes and rules, its indexes by
// their own names, and for a linked table the connect text and the source table.
struct TablaCatalogo {
    QString nombre;
    long atributos = 0;
    QString conectar;      // ";DATABASE=path" for a linked table
    QString tablaOrigen;   // the table's name in that database
    QList<DefinicionCampo> campos;
    QList<DefinicionIndice> indices;

    bool vinculada() const { return !conectar.isEmpty(); }
    int campo(const QString& nombre) const;   // without regard to case; -1 when absent
    int indice(const QString& nombre) const;
    int primario() const;                     // the primary index, -1 when none
    int contador() const;                     // the COUNTER field, -1 when none
    // The field can never hold Null: it is required or belongs to a primary or "disallow null"
    // index.
    bool noNulo(int campo) const;
};

// The tables of one database file, kept in metadata tables inside the file (MSysTablas,
// MSysCampos, MSysIndices, MSysPropiedades), with the SQLite tables built from them: CURRENCY,
// integers and Yes/No as INTEGER, SINGLE and DOUBLE as REAL, dates as TEXT, texts and memos as
// TEXT with the collation "ES", binaries as BLOB. The engine's rules on values are named CHECK
// constraints ("3163 Campo", "3315 Campo", "3314 Campo", "3058 Campo") so that a failure tells
// its error number; index names are per table and become "Tabla|Indice" in SQLite.
class CatalogoBD {
public:
    // ruta names the file in its errors.
    CatalogoBD(QString alias, QString ruta) : alias_(std::move(alias)), ruta_(std::move(ruta)) {}

    const QString& alias() const { return alias_; }
    // Raises 3343 for a catalogue that does not match the file: an index over a field its table
    // lacks, a table that SQLite does not have (a file damaged or edited outside the program).
    void cargar(Conexion& cx);
    // Reads the catalogue again when another connection changed the file's schema.
    void actualizarSiCambio(Conexion& cx);

    const std::vector<TablaCatalogo>& tablas() const { return tablas_; }
    const TablaCatalogo* tabla(const QString& nombre) const;
    int posicion(const QString& nombre) const;
    // Grows with every change, so that views of the catalogue know when to read it again.
    uint64_t version() const { return version_; }

    // Changes of the definitions, each all or nothing. A table with open recordsets cannot change
    // (3211).
    void crearTabla(Conexion& cx, const SqlJet::CrearTabla& definicion);
    void vincularTabla(Conexion& cx, const QString& nombre, const QString& conectar,
                       const QString& tablaOrigen, long atributos);
    void crearIndice(Conexion& cx, const QString& tabla, const DefinicionIndice& indice);
    void anadirCampo(Conexion& cx, const QString& tabla, const DefinicionCampo& campo);
    void borrarCampo(Conexion& cx, const QString& tabla, const QString& campo);
    void borrarIndice(Conexion& cx, const QString& tabla, const QString& indice);
    void borrarTabla(Conexion& cx, const QString& tabla);
    // New rules (required, zero length allowed) for an existing field.
    void cambiarCampo(Conexion& cx, const QString& tabla, const DefinicionCampo& campo);

    // The metadata tables of a new file, in the main schema of a connection of its own.
    static void CrearMetadatos(sqlite3* db);
    // A field as the engine reports it: the size of its type, fixed or variable, counters only
    // on LONG fields.
    static DefinicionCampo Normalizado(DefinicionCampo campo);
    // Names of tables, fields and indexes: up to 64 characters, no leading blank, none of . ! `
    // [ ] and no control characters (3125).
    static void ValidarNombre(const QString& nombre);
    // The SQLite name of an index of a table.
    static QString NombreIndiceSqlite(const QString& tabla, const QString& indice);

private:
    void comprobar(Conexion& cx, const std::vector<TablaCatalogo>& tablas) const;
    TablaCatalogo& existente(const QString& tabla);
    void comprobarLibre(Conexion& cx, const QString& tabla) const;
    void crearSqlite(Conexion& cx, const TablaCatalogo& t, const QString& nombreSqlite);
    void crearIndicesSqlite(Conexion& cx, const TablaCatalogo& t);
    void rehacer(Conexion& cx, const TablaCatalogo& nueva, const TablaCatalogo& vieja);
    void guardar(Conexion& cx, const TablaCatalogo& t, bool nueva);
    void borrarMetadatos(Conexion& cx, const QString& tabla);

    QString alias_;
    QString ruta_;
    std::vector<TablaCatalogo> tablas_;
    uint64_t version_ = 0;
    int versionEsquema_ = -1;
};

// Reads "+Campo;-Campo" into fields and directions.
void LeerTextoCampos(const QString& texto, DefinicionIndice& indice);
