#pragma once

#include "platform/db/base_datos.h"
#include "platform/text/importe.h"

#include <QString>

// The filing history (Historico of the general database): per taxpayer and model the result of
// each quarter filed, 0 meaning not filed and a filed zero result stored as 99999.

// The column a period is recorded in: quarters "1" to "3" their own, a month its quarter's
// ("01" to "03" Trimestre1 ... "10" to "12" Trimestre4), anything else ("4", "A") Trimestre4.
QString ColumnaHistorico(const QString& periodo);

// Records the amount for the taxpayer, model and period, adding the row when it is missing. A
// later month of a quarter replaces the earlier one. Raises the database's error.
void GrabarHistorico(BaseDatos& general, const QString& codigo, const QString& modelo,
                     const QString& periodo, Importe importe);
