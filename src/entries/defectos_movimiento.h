#pragma once

#include "entries/campos_movimiento.h"
#include "entries/libro_movimientos.h"

// What the entry window writes into the entry shown by itself, rather than typed: a concept's
// defaults, a client's or supplier's data, and the lines computed again after either. Each takes
// the entry shown and answers the entry to show; the window calls them on every way out of the
// box that brings them and before the save.

// The defaults of the concept whose number the entry shows, on the entry's side (the expense side
// when field 4 is not "Ingreso"): its description and its VAT, income-tax and 347 flags, the flags
// of lines 2 and 3 as line 1's, and the rate "0,00" on each line flagged "Ex". The counterpart of
// an intra-community acquisition (`enlazada`) keeps what it shows and only fills what is empty. A
// number outside 1 to 15 changes nothing.
CamposMov ConDefectosDeConcepto(const CamposMov& campos, const ConceptosMov& conceptos,
                                bool enlazada);

// The concept number a field's text stands for; an empty text reads 0.
qint64 NumeroDeConcepto(const QString& texto);

// A client's or supplier's card in the entry: its counter, its name and address; its cash mark,
// VAT rate and surcharge rate only for a new entry (a stored entry is shown as stored). The cash
// mark goes in when the entry has none, or on a new entry whose mark the user did not choose.
CamposMov ConDatosDeCliente(const CamposMov& campos, const ClienteProveedor& cliente, bool nueva,
                            bool metalicoElegido);

// The entry after the program wrote into it (`antes` is what it showed before): every line whose
// rate or surcharge rate changed, or whose deductible flag changed from a value, is computed again
// as the user's change of that box computes it.
CamposMov ConLineasRecalculadas(const CamposMov& antes, const CamposMov& despues,
                                QString& totalTecleado);
