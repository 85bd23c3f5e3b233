#pragma once

#include "platform/db/sql/tipos.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

struct EstadoBase;
struct TablaCatalogo;

// A field's definition. A field made by createField is free until appended to a table; a field
// read from a table changes it at once when its rules change (setRequired, setAllowZeroLength).
class Campo {
public:
    Campo() = default;
    explicit Campo(const DefinicionCampo& definicion) : def_(definicion) {}

    QString name() const { return def_.nombre; }
    int type() const { return def_.tipo; }
    int size() const { return def_.tamano; }
    long attributes() const { return def_.atributos; }
    bool required() const { return def_.requerido; }
    bool allowZeroLength() const { return def_.permitirLongitudCero; }
    const DefinicionCampo& definicion() const { return def_; }

    // Before appending only (3219 after).
    void setName(const QString& nombre);
    void setType(int tipo);
    void setSize(int tamano);
    void setAttributes(long atributos);
    // Any time; on an appended field the table is changed.
    void setRequired(bool requerido);
    void setAllowZeroLength(bool permitir);

private:
    friend class DefinicionTabla;
    void comprobarLibre() const;
    void cambiar();
    DefinicionCampo def_;
    std::shared_ptr<EstadoBase> base_;
    QString tabla_;
};

// An index's definition: per table, primary or unique or neither, its fields with their order.
class Indice {
public:
    Indice() = default;
    explicit Indice(const DefinicionIndice& definicion) : def_(definicion) {}

    QString name() const { return def_.nombre; }
    bool primary() const { return def_.primario; }
    bool unique() const { return def_.unico || def_.primario; }
    bool required() const { return def_.prohibirNulos; }
    bool ignoreNulls() const { return def_.ignorarNulos; }
    // The fields as the engine writes them: "+Codigo;-Fecha".
    QString fields() const { return def_.textoCampos(); }
    const DefinicionIndice& definicion() const { return def_; }

    // Before appending only (3219 after).
    void setName(const QString& nombre);
    void setPrimary(bool primario);
    void setUnique(bool unico);
    void setRequired(bool requerido);
    void setIgnoreNulls(bool ignorar);
    // "+Codigo;-Fecha", or plain names ("Codigo;Fecha") for ascending fields.
    void setFields(const QString& campos);
    void appendField(const QString& campo, bool descendente = false);

private:
    friend class DefinicionTabla;
    void comprobarLibre() const;
    DefinicionIndice def_;
    bool anexado_ = false;
};

// A table's definition, as read from its database when obtained (refresh() reads it again). A
// definition made by createTableDef is free until ColeccionTablas::append creates the table, or,
// with a connect text and a source table, links it. Changes on an appended definition
// (appendField, deleteIndex ...) change the table at once and refresh the definition.
class DefinicionTabla {
public:
    DefinicionTabla();

    QString name() const;
    long attributes() const;
    // ";DATABASE=path" for a linked table, "" for a table of its own.
    QString connect() const;
    QString sourceTableName() const;
    void setName(const QString& nombre);
    void setAttributes(long atributos);
    void setConnect(const QString& conectar);
    void setSourceTableName(const QString& tabla);

    QList<Campo> fields() const;
    Campo field(int posicion) const;         // 3265 when absent
    Campo field(const QString& nombre) const; // without regard to case; 3265 when absent
    Campo createField(const QString& nombre, int tipo, int tamano = 0) const;
    void appendField(const Campo& campo);    // 3191 when the name is taken
    void deleteField(const QString& nombre);

    QList<Indice> indexes() const;
    Indice index(const QString& nombre) const;
    Indice createIndex(const QString& nombre) const;
    void appendIndex(const Indice& indice);
    void deleteIndex(const QString& nombre);

    long recordCount() const;
    void refresh() const;
    bool appended() const { return base_ != nullptr; }

private:
    friend class ColeccionTablas;
    friend class BaseDatos;
    void comprobarLibre() const;
    const TablaCatalogo& datos() const;
    const TablaCatalogo& conCampos() const;
    std::shared_ptr<EstadoBase> base_;
    // Read again whenever the catalogue changed, so that a field changed through a Campo shows.
    mutable std::shared_ptr<TablaCatalogo> datos_;
    mutable uint64_t version_ = 0;
    mutable bool origenLeido_ = false;
};

// The tables of a database in the order they were created; system tables are not listed.
class ColeccionTablas {
public:
    explicit ColeccionTablas(std::shared_ptr<EstadoBase> base) : base_(std::move(base)) {}

    int count() const;
    DefinicionTabla item(int posicion) const;         // 3265 when absent
    DefinicionTabla item(const QString& nombre) const; // without regard to case; 3265
    bool contains(const QString& nombre) const;
    // Creates the table (or the link) and binds the definition to it.
    void append(DefinicionTabla& tabla);
    void deleteItem(const QString& nombre);
    void refresh();

private:
    std::shared_ptr<EstadoBase> base_;
};
