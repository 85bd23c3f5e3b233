#pragma once

#include "platform/db/catalogo_bd.h"
#include "platform/db/conexion.h"

#include <QHash>
#include <QSet>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class RecordsetImpl;
struct EstadoBase;

// What the translator knows of an open database: its own tables, and its linked tables under the
// alias of the file that holds them.
class CatalogoSql : public SqlJet::Catalogo {
public:
    explicit CatalogoSql(EstadoBase& base) : base_(base) {}
    std::optional<Tabla> tabla(const QString& nombre) const override;

private:
    EstadoBase& base_;
};

// A table as recordsets and SQL reach it: where it lives (a linked table lives in another file)
// and its definition there.
struct TablaResuelta {
    QString alias;
    TablaCatalogo tabla;   // the definition in the file that holds it
    QString nombre;        // the name in this database
    bool vinculada = false;
};

// The tables a statement writes, as SQLite names them while preparing it.
struct EscriturasSentencia {
    QList<QPair<QString, QString>> inserciones;         // alias, table
    QList<QPair<QString, QString>> columnasActualizadas; // alias, table; column in the third
    QStringList columnas;
};

// An open database, shared by the handles the program holds and by its recordsets. Closing it
// closes them; any later use raises 3420.
struct EstadoBase : std::enable_shared_from_this<EstadoBase> {
    EstadoBase() : catalogoSql(*this) {}

    std::shared_ptr<Conexion> cx;
    Adjunto* adjunto = nullptr;
    QString nombre;      // the path as the program gave it
    QString conectar;
    bool soloLectura = false;
    bool exclusivo = false;
    bool abierta = false;
    long registrosAfectados = 0;
    std::vector<Adjunto*> vinculos;
    std::vector<std::weak_ptr<RecordsetImpl>> recordsets;
    CatalogoSql catalogoSql;
    // Of the statements prepared once (by their text for SQLite): what each writes. Forgotten
    // with the translations when a table changes.
    QHash<QString, EscriturasSentencia> escriturasPreparadas;
    // Statements already found to define nothing (a bounded number): asked again, they are not
    // read once more for a definition.
    QSet<QString> sinDefinicion;

    void comprobar() const;
    CatalogoBD& catalogo() const;
    // The statement translated for this database's tables as they stand. A statement run again
    // and again (each save of an entry, each row written back) is translated once, until a table
    // changes; one that reaches a linked table, another file's, is translated every time.
    SqlJet::Traduccion traducir(const QString& sql, const SqlJet::Opciones& opciones = {});
    // The table, linked or local; throws 3078 when there is none.
    TablaResuelta resolver(const QString& nombre);
    void cerrar();

private:
    std::array<QHash<QString, SqlJet::Traduccion>, 2> traducciones_; // without, with the rowid
    uint64_t versionTraducciones_ = 0;
};

// "[Nombre]" without its brackets; other text as it stands.
QString SinCorchetes(const QString& texto);
