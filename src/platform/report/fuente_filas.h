#pragma once

#include "platform/db/recordset.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace Informes {

// Where a report's rows come from, one at a time and in the order they print (sorted by the
// report's groups): a recordset of the database layer or a list of rows made by the caller.
class FuenteFilas {
public:
    virtual ~FuenteFilas() = default;
    // The names of the fields each row has.
    virtual QStringList campos() const = 0;
    // Moves to the next row, the first one at the first call; false when there are no more.
    virtual bool siguiente() = 0;
    // A field of the current row, by its position in campos().
    virtual QVariant valor(int campo) const = 0;
};

// The rows of a recordset from its first one, as the database layer reads them (money as exact
// amounts). The recordset is left at its end.
class FilasRecordset : public FuenteFilas {
public:
    explicit FilasRecordset(Recordset recordset) : rs_(std::move(recordset)) {}

    QStringList campos() const override;
    bool siguiente() override;
    QVariant valor(int campo) const override { return rs_.value(campo); }

private:
    Recordset rs_;
    bool empezado_ = false;
};

// Rows given as lists of values, in the order of the field names.
class FilasLista : public FuenteFilas {
public:
    FilasLista(QStringList campos, QList<QVariantList> filas)
        : campos_(std::move(campos)), filas_(std::move(filas)) {}

    QStringList campos() const override { return campos_; }
    bool siguiente() override { return ++actual_ < filas_.size(); }
    // A row shorter than the names reads Null in its missing fields.
    QVariant valor(int campo) const override { return filas_.at(actual_).value(campo); }

private:
    QStringList campos_;
    QList<QVariantList> filas_;
    qsizetype actual_ = -1;
};

} // namespace Informes
