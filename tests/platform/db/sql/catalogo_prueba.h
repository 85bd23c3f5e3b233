#pragma once

#include "platform/db/sql/traductor_sql.h"

#include <ostream>
#include <sqlite3.h>

// A small catalogue of the program's tables, some in the main database and one in an attached
// "gen", enough to translate and run the statements under test.
class CatalogoPrueba : public SqlJet::Catalogo {
public:
    CatalogoPrueba();
    std::optional<Tabla> tabla(const QString& nombre) const override;
    void anadir(const QString& esquema, const QString& nombre, QList<DefinicionCampo> campos);

    QList<Tabla> tablas;
};

// An in-memory database with "gen" attached, the functions registered and the catalogue's tables
// created as the layer stores them (texts with the collation ES, money as INTEGER).
class BaseMemoria {
public:
    explicit BaseMemoria(const CatalogoPrueba& catalogo);
    ~BaseMemoria();
    BaseMemoria(const BaseMemoria&) = delete;
    BaseMemoria& operator=(const BaseMemoria&) = delete;

    // Runs plain SQLite SQL; fails the test on an error.
    void sql(const QString& texto);
    // Translates and runs a statement, binding the parameters given; the rows as text, columns
    // joined by "|", Null as "<null>".
    QStringList jet(const QString& texto, const QVariantList& parametros = {});
    // The first column of the first row of a plain SQLite query.
    QVariant valor(const QString& texto);

    sqlite3* db = nullptr;
    const CatalogoPrueba& catalogo;
};

DefinicionCampo CampoPrueba(const char* nombre, int tipo, int tamano = 0);
