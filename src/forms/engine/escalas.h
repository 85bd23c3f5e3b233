#pragma once

#include "platform/text/importe.h"

#include <QString>
#include <vector>

class BaseDatos;

// A tax scale: its brackets in order, each with the lower limit, the tax due at that limit and
// the rate in percent above it.
struct TramoEscala {
    Importe Base;
    Importe Cuota;
    Importe Porcentaje;
};

// A scale without rows is held as one row of zeros.
struct EscalaGra {
    std::vector<TramoEscala> tramos{TramoEscala{}};
};

// The bracket of an amount: the last whose Base is not above it. A negative amount leaves the
// outputs as they are (the callers pass zeros); an amount below the first bracket raises error 9.
void EscalaGraBuscar(const EscalaGra& escala, Importe importe, Importe& base, Importe& cuota,
                     Importe& porcentaje);

// Reads the scale of a model ("214E") from the forms database, in Indice order; a Null column
// counts as 0. Errors go to the error reporter; when given up, the scale keeps the rows read so
// far and the answer is false.
bool EscalaGraCargar(BaseDatos& legal, EscalaGra& escala, const QString& modelo);
