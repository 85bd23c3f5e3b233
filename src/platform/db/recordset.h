#pragma once

#include "platform/db/sql/tipos.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class RecordsetImpl;

// A recordset, as the program's code uses it through the data access objects: a handle that can
// be copied and passed around, every copy the same recordset (clone() makes another). The kinds:
// - a table recordset (TipoRecordset::Tabla) shows one table's rows in the order of its current
//   index, the primary one when opened; a row added or changed takes its place in that order at
//   once. seek() finds on the index's fields, all or the first few of them.
// - a dynaset over SQL shows the rows the query gave when opened, with their current values; rows
//   added through it show at its end. It writes back to the query's one base table.
// - a snapshot shows the query's rows as they were; it is read-only.
// Values follow ValoresCampo: Null is an invalid QVariant. Failures raise ErrorSistema with the
// engine's numbers (3021 no current record, 3167 record deleted, 3022 duplicate key, 3421 type
// conversion, 3163 text too long, 3315 zero-length text, 3314 required field, 3260 locked ...).
class Recordset {
public:
    Recordset() = default;
    explicit Recordset(std::shared_ptr<RecordsetImpl> impl) : impl_(std::move(impl)) {}

    bool isOpen() const;
    int type() const;
    QString name() const;
    bool updatable() const;

    bool bof() const;
    bool eof() const;
    bool noMatch() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Moves n rows from the current one (or from a bookmark); past either end stops at BOF/EOF.
    void move(long filas, const QByteArray& inicio = QByteArray());
    // Rows of a table recordset; rows of a dynaset or snapshot, less those deleted through it.
    long recordCount() const;

    QByteArray bookmark() const;
    void setBookmark(const QByteArray& marcador);
    QByteArray lastModified() const;

    // Table recordsets only.
    QString index() const;
    void setIndex(const QString& nombre);
    // comparacion "=", ">=", ">", "<=" or "<"; valores the first fields of the current index.
    // "=", ">=" and ">" find the first record in index order, "<=" and "<" the last.
    void seek(const QString& comparacion, const QVariantList& valores);

    // Dynasets and snapshots only: the criterion is a WHERE condition in the program's dialect
    // over the recordset's fields; "?" stand for the parameters. Nothing found sets noMatch and
    // leaves the current record where it was.
    void findFirst(const QString& criterio, const QVariantList& parametros = {});
    void findNext(const QString& criterio, const QVariantList& parametros = {});
    void findPrevious(const QString& criterio, const QVariantList& parametros = {});
    void findLast(const QString& criterio, const QVariantList& parametros = {});

    // The fields: names, types and sizes, in order.
    QList<DefinicionCampo> fields() const;
    int fieldCount() const;
    // The position of a field by name, without regard to case; 3265 when there is none.
    int fieldIndex(const QString& nombre) const;
    QVariant value(int campo) const;
    QVariant value(const QString& campo) const;
    void setValue(int campo, const QVariant& valor);
    void setValue(const QString& campo, const QVariant& valor);

    // ModoEdicion.
    int editMode() const;
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    // The record goes; the recordset stays on it (deleted) until it moves.
    void deleteRecord();
    // True (the default, pessimistic): Edit takes the file's write lock, kept to the end of the
    // transaction inside one and only tried outside one, so that another program's write shows
    // at Edit. False (optimistic): only Update writes. Either way Update fails with 3197 when the
    // record changed since Edit.
    bool lockEdits() const;
    void setLockEdits(bool pesimista);

    Recordset clone() const;
    void requery();
    void close();

private:
    RecordsetImpl& impl() const;
    std::shared_ptr<RecordsetImpl> impl_;
};
