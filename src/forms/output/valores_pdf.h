#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ImpresoCargado;

// A box whose text a builder rewrote: an account number written back without its blanks. The
// caller puts it in the loaded form, where it is stored only if the user saves the form.
struct CasillaReescrita {
    int hoja;
    int casilla;
    QString texto;

    bool operator==(const CasillaReescrita&) const = default;
};

// The values of a model's PDF template, element i for placeholder #i#, and the boxes to rewrite.
struct ValoresPlantillaPdf {
    QStringList valores;
    QList<CasillaReescrita> reescritas;
};

// The value builders of the forms delivered as a filled PDF, read from the loaded form without
// changing it.
ValoresPlantillaPdf ValoresPdf036(const ImpresoCargado& impreso);
ValoresPlantillaPdf ValoresPdf037(const ImpresoCargado& impreso);
ValoresPlantillaPdf ValoresPdf210(const ImpresoCargado& impreso);
ValoresPlantillaPdf ValoresPdf308(const ImpresoCargado& impreso);
ValoresPlantillaPdf ValoresPdf840(const ImpresoCargado& impreso);

// Writes the rewritten boxes into the loaded form.
void AplicarReescrituras(ImpresoCargado& impreso, const QList<CasillaReescrita>& reescritas);
