#pragma once

#include "platform/text/importe.h"

class QLabel;
class QWidget;

// How the staff of an objective-estimation or simplified-VAT activity counts in the year's
// units, shared by both regularisation windows.

// Salaried staff under 19, and staff on an apprenticeship or training contract, count this
// percentage of their hours.
inline constexpr int kPorcentajeMenoresYAprendices = 60;

// The spouse and the children count half when the holder counts whole and no more than one
// salaried person works. The windows hold hours, not persons: salaried units up to 1,00 are
// taken as one person at most.
inline bool ConyugeAMitad(Importe horasTitular, Importe horasConvenio, Importe unidadesAsalariadas) {
    return horasTitular >= horasConvenio && unidadesAsalariadas <= Importe::desdeEntero(1);
}

// What a window says it assumes, beside the hours: a wrapped label named "LbSupuesto".
QLabel* EtiquetaSupuestoPersonal(QWidget* padre);
