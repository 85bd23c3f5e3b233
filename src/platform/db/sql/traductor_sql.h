#pragma once

#include "platform/db/sql/tipos.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <variant>

struct sqlite3;

// The program writes its SQL in the dialect of the engine it was written for (brackets, "&",
// IIf, Nz, #dates#, Like with * and ?, Delete *, TOP n, its DDL). This translator turns one such
// statement into SQLite SQL over the layer's storage: CURRENCY columns hold int64 ten-thousandths
// (the translator scales literals, parameters and arithmetic around them), dates ISO text
// ("YYYY-MM-DD[ HH:MM:SS]"), Yes/No 0 and 1, and every text column carries the collation "ES".
// Values from outside the code are "?" parameters, never pasted into the text.
namespace SqlJet {

// Collation name registered on every connection and put on every text column.
inline constexpr const char* kColacion = "ES";

// What the translator needs to know of the tables a statement names.
class Catalogo {
public:
    struct Tabla {
        QString nombreSql;               // as SQLite must name it: "gen"."Contribuyentes"
        QString nombre;                  // as defined, letter for letter
        QList<DefinicionCampo> campos;   // in order
    };
    virtual ~Catalogo() = default;
    // The table of that name, compared without regard to case; nothing when there is none.
    virtual std::optional<Tabla> tabla(const QString& nombre) const = 0;
};

struct ColumnaResultado {
    QString nombre;      // as the engine names it: the alias, the field, or "t.Campo" on a clash
    int tipoCampo = 0;   // TipoCampo number; 0 when not known (a Null)
    QString campoBase;   // the field of tablaBase it reads unchanged, empty for an expression
};

struct Traduccion {
    enum class Clase { Consulta, Modificacion };
    Clase clase = Clase::Consulta;
    // Its parameters are "?" in the order of the statement; "?1", "?2"... (bound at the same
    // positions) when the translation had to move or repeat one.
    QString sql;
    QList<int> parametros;              // the TipoCampo expected at each "?", 0 when unknown
    QList<ColumnaResultado> columnas;   // a query's columns, hidden rowid column excluded
    QString tablaBase;                  // the one table a query's rows can be written back to
    int columnaRowid = -1;              // index in the SQLite result of the hidden rowid column
    QString tablaDestino;               // SELECT ... INTO: the table to create from columnas
};

struct Opciones {
    bool anadirRowid = false;           // add the base table's rowid as a last hidden column
};

// Throws ErrorSistema (3075 syntax error in expression, 3078 no such table, 3061 too few
// parameters / unknown field, 3131 syntax error in FROM, 3134 in INSERT, 3144 in UPDATE, ...).
Traduccion Traducir(QStringView jet, const Catalogo& catalogo, const Opciones& opciones = {});

// DDL of the same dialect, read into definitions that the layer applies to its catalogue.
struct CrearTabla {
    QString tabla;
    QList<DefinicionCampo> campos;
    QList<DefinicionIndice> indices; // CONSTRAINT clauses
};
struct CrearIndice {
    QString tabla;
    DefinicionIndice indice;
};
struct AnadirCampo {
    QString tabla;
    DefinicionCampo campo;
};
struct BorrarCampo {
    QString tabla;
    QString campo;
};
struct BorrarIndice {
    QString tabla;
    QString indice;
};
struct BorrarTabla {
    QString tabla;
};
using SentenciaDdl =
    std::variant<CrearTabla, CrearIndice, AnadirCampo, BorrarCampo, BorrarIndice, BorrarTabla>;

// Nothing when the statement is not DDL; throws ErrorSistema when it is malformed DDL (3290
// CREATE TABLE, 3291 CREATE INDEX, 3292 field definition, 3293 ALTER TABLE, 3295 DROP, 3289
// CONSTRAINT, 3259 unknown field type).
std::optional<SentenciaDdl> AnalizarDdl(QStringView jet);

// A script of statements (the schema files) split at ";" outside literals and brackets, with
// "--" comments dropped; blank statements are left out.
QStringList DividirSentencias(QStringView guion);

// The collation "ES" and the SQL functions translated statements call (Format, Val, UCase, Like,
// date parts, ...), registered on a connection.
void RegistrarFunciones(sqlite3* conexion);

} // namespace SqlJet
