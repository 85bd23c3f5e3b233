#pragma once

#include "entries/campos_movimiento.h"

#include <QStringList>

// What the validation of an entry found. Empty numeric fields it reads are written "0" as it
// goes, as the window then shows them.
struct ValidacionMovimiento {
    QStringList faltas;   // one line per fault, each "=> ..."
    int primerCampo = -1; // the first faulty field
    // Without faults: the lines' bases and quotas less the withholding, against the total.
    Importe suma;
    Importe total;

    bool correcta() const { return faltas.isEmpty(); }
    bool cuadra() const { return suma == total; }
};

ValidacionMovimiento ValidarValoresMov(CamposMov& campos);

// The fault box's text.
QString MensajeValidacionMov(const ValidacionMovimiento& v);
// The question asked when the lines do not add up to the total.
QString PreguntaDescuadreMov(const ValidacionMovimiento& v);

// An entry the save leaves unstored and counts as done: a new one with no invoice number, total
// 0 and base 1 equal to 0.
bool MovimientoVacio(const CamposMov& campos);
