#pragma once

#include "platform/text/importe.h"

#include <QString>

class ImpresoCargado;
struct CampoImpreso;

// Stores a value into a box by its type: "A" and "F" take it as text; "N", "D", "P" and "n" as
// money (four decimals), "X" with every decimal; an empty text is 0 and a text that is not a
// number leaves the number as it was (a number too large for money raises error 6). Storing 0
// into a box with a definition clears its fixed mark.
void AsignarValorCampo(CampoImpreso& campo, const QString& valor);
void AsignarValorCampo(CampoImpreso& campo, double valor);
void AsignarValorCampo(CampoImpreso& campo, Importe valor);

// Where the recalculation draws: the boxes with a definition of the page it starts on, as they
// are evaluated, and once at the end of a complete walk.
class DibujoRecalculo {
public:
    virtual ~DibujoRecalculo() = default;
    virtual void dibujarCampo(const CampoImpreso& campo) = 0;
    virtual void terminar() = 0;
};

// Re-evaluates every box with a definition from the start box to the end of the form, in page
// and slot order; a definition sees the boxes before it with their new values and those after it
// with their old ones. An error is reported ("Recalcular modelo"): on 99 the box is evaluated
// again, otherwise the walk stops there, leaving later boxes as they were, and answers false.
bool RecalcularModelo(ImpresoCargado& impreso, int hojaInicio, int slotInicio,
                      DibujoRecalculo* dibujo = nullptr);

// The body of a box's taxpayer-datum definition, empty for any other box.
QString FormulaCampo(const ImpresoCargado& impreso, const CampoImpreso& campo);

// Copies an edited taxpayer datum into every box of the form whose definition is that same
// single field (body equal, without "+"), the edited box included.
void RecalcularDependientes(ImpresoCargado& impreso, const QString& cuerpo, const QString& valor);
