#pragma once

#include "platform/text/importe.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace Informes {

// The names of a row source's fields, found without regard to case as the database finds them.
class Columnas {
public:
    explicit Columnas(const QStringList& nombres);

    const QStringList& nombres() const { return nombres_; }
    // -1 when there is no such field.
    int indice(const QString& nombre) const;

private:
    QStringList nombres_;
    QHash<QString, int> indices_;
};

// One row of a report, as the bands and the computed elements read it. A row taken from the
// source is kept, so a footer still reads its group's last row when the source has moved on.
class Fila {
public:
    Fila() = default;
    Fila(std::shared_ptr<const Columnas> columnas, const QVariantList* valores)
        : columnas_(std::move(columnas)), valores_(valores) {}

    bool valida() const { return valores_ != nullptr; }
    // The field's value; Null (an invalid QVariant) on no row. A field the source does not have
    // raises 3265, so that a misspelt name in a description shows at once.
    QVariant valor(const QString& campo) const;
    // A money field as an exact amount; Null is zero.
    Importe importe(const QString& campo) const;
    QString texto(const QString& campo) const { return valor(campo).toString(); }

private:
    std::shared_ptr<const Columnas> columnas_;
    const QVariantList* valores_ = nullptr;
};

// A value summed by a report as an exact amount: an amount, a whole number, a double (its
// nearest ten-thousandth), or a text as the user types amounts ("1.234,56"); Null is zero.
// Anything else raises 13 (type mismatch).
Importe ImporteDeValor(const QVariant& valor);

// A value as a report shows it, through the Spanish formatter: an amount with formato or
// "#,##0.00", a date with formato or "dd-mm-yyyy", a number with formato or as written, Yes/No as
// "Sí" and "No", a text as it is.
QString TextoDeValor(const QVariant& valor, const QString& formato);

// Whether a value is shown as a number (right-aligned unless told).
bool EsValorNumerico(const QVariant& valor);

} // namespace Informes
