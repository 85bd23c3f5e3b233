#pragma once

#include "platform/db/recordset.h"

#include <QHash>
#include <QString>
#include <QVariant>

// The current record of the taxpayer or partner table as the engine reads it: a field's value by
// name. The window hands the engine the records of RsContribuyentes and RsSocios; tests and the
// import may hand it a map.
class RegistroDatos {
public:
    virtual ~RegistroDatos() = default;
    // The field's value, Null as an invalid QVariant. Raises 3265 when the record has no field of
    // that name and 3021 when there is no current record.
    virtual QVariant campo(const QString& nombre) const = 0;
};

// A record held as names and values; names compare without regard to case, as field names do.
class RegistroMapa : public RegistroDatos {
public:
    RegistroMapa() = default;
    RegistroMapa(std::initializer_list<std::pair<QString, QVariant>> campos);
    void poner(const QString& nombre, const QVariant& valor);
    QVariant campo(const QString& nombre) const override;

private:
    QHash<QString, QVariant> campos_;
};

// The current row of an open recordset, wherever the recordset is moved.
class RegistroRecordset : public RegistroDatos {
public:
    explicit RegistroRecordset(Recordset rs) : rs_(std::move(rs)) {}
    // The row the shared recordset is on now, kept on a clone of its own: whoever moves the
    // shared one afterwards (a chooser) does not move it. No current row gives none (3021).
    static RegistroRecordset FilaPropia(const Recordset& compartido);
    QVariant campo(const QString& nombre) const override;

private:
    Recordset rs_;
};
