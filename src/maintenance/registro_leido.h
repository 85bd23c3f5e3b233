#pragma once

#include <QString>
#include <QVariantMap>

class Recordset;

// A record as it was read to be shown: every column with its exact value. Two copies of the
// program may work on the same data folder; a save compares this with the row as stored now,
// read inside its transaction, so that the other copy's change is never written over without a
// word.
class RegistroLeido {
public:
    // Nothing read: a new record, with nothing to compare.
    RegistroLeido() = default;
    explicit RegistroLeido(QVariantMap columnas) : columnas_(std::move(columnas)) {}
    // The recordset's current row; while it is being edited, the row as Edit read it.
    static RegistroLeido DeRecordset(const Recordset& rs);

    bool vacio() const { return columnas_.isEmpty(); }
    // Same columns with the same values, exactly: of the same type, texts with their case and
    // blanks, Null only against Null.
    friend bool operator==(const RegistroLeido& a, const RegistroLeido& b);

private:
    QVariantMap columnas_;
};

// The question when the stored row changed since it was shown: true when the user chooses to
// replace the other copy's changes with the ones on screen.
bool SustituirCambiosDeOtroUsuario();
