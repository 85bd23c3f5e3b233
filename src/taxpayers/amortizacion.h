#pragma once

#include "platform/text/importe.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The depreciation of a capital good for the fiscal year (the card BInversion), over the texts
// of the card's fields Cmp(0) to Cmp(32).

inline constexpr int kCamposBInversion = 33;

// The card's fields by number.
enum CampoBInversion : int {
    kBiTipoInmovilizado = 1,
    kBiValorCompra = 6,
    kBiFechaUtilizacion = 8,
    kBiTipoAmortizacion = 9,
    kBiFechaFin = 10,
    kBiPorcentaje = 11,
    kBiAnios = 12,
    kBiValorResidual = 13,
    kBiAmortizacionAntes = 14,
    kBiAmortizacionAnual = 15,
    kBiAmortizacionTotal = 16,
    kBiAmortizacionFiscal = 17,
    kBiAmortizacionMinima = 18,
    kBiFechaBaja = 19,
    kBiImporteEnero = 21,
    kBiImporteDiciembre = 32,
};

// A class of capital goods: its text in the list of classes and the most years it may take.
struct ClaseBien {
    QString texto;
    QString anios;
    // A class of objective estimation, whose table is the most any good may take.
    bool estimacionObjetiva = false;
};

// The 21 classes, objective-estimation ones first, then the direct-estimation ones, and an
// empty last row.
QList<ClaseBien> ClasesBienes();

// The percentage a good is computed at when the one in field 11 passes what its class allows:
// an objective-estimation class takes no more than its table's maximum (Orden HAP/2430/2015),
// except the free depreciation of a good of up to 601,01. Nothing when the typed one stands
// (the direct-estimation tables may be passed lawfully: accelerated and free depreciation).
std::optional<Importe> PorcentajeLimitado(const QStringList& campos, const QList<ClaseBien>& clases);

// The whole depreciation from the fields as they stand: the years and the end date from the
// percentage, the year's amount (a first year or a year of disposal by its days of use, over 365
// days a year, never more than the yearly amount nor than what the years before left), its
// breakdown by month, quarter or year with the last period taking what is left, the value still
// to depreciate and the class's maximum and minimum. Writes fields 10, 12, 15 to 18 and 21 to 32;
// when field 8 holds no date the good is not in use: no end date and nothing for the year.
// Raises the runtime's type mismatch (13) for a field that is not a
// number and the overflow (6) for an amount, or an end date, too large; what was written before
// keeps its new text.
void TotalesB(QStringList& campos, const QList<ClaseBien>& clases);

// The card's derived figures from what it shows, as TotalesB writes them: the card with them
// written. Throws as TotalesB.
QStringList CifrasBien(const QStringList& campos, const QList<ClaseBien>& clases);
// Whether field n is one of the card's derived figures: the end date, the years, the year's
// amount, what is left, the class's maximum and minimum and the twelve months.
bool CampoDerivadoBien(int n);
