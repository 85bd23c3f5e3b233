#pragma once

#include "forms/import/importar_modelo.h"

class ImpresoCargado;
class PasoImportacion;
struct ImportacionImpreso;

// The withholding returns from the period's expense entries. Model 111 (stored as "110"): the
// payrolls (class "E") give the employees' payees, bases and withholdings [01] to [03], the
// professionals' and other invoices with a withholding (classes "F" and "+") the same for
// economic activities [07] to [09]. Model 115: the rent entries (class "A") give the lessors,
// base and withholdings [01] to [03] and the result. Payees are counted by NIF, trimmed and in
// capitals; an entry without NIF counts as one payee each time, and those entries are named in a
// notice. Neither has a signing block of its own: the frame writes it. Answer false when the
// period has no entry (nothing written).
bool ImportarRetenciones(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                         const FuenteImportacion& fuente, const PeriodoImportacion& periodo,
                         PasoImportacion& paso);
