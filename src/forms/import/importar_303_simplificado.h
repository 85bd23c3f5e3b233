#pragma once

#include "platform/text/importe.h"

#include <QString>
#include <optional>

class BaseDatos;
class CasillasImportacion;
class PasoImportacion;

// Pages 2 and 3 of the 303 of a quarterly filer: one block per simplified-regime activity, two
// business and two agricultural blocks a page, in table order. An activity without a free block
// is left out. Units are the quarter's, or the regularised ones in the fourth quarter. Page 1 box
// 73 says whether the taxpayer files only under the simplified regime.
void ImportarPaginasSimplificado(CasillasImportacion& c, BaseDatos& db, const QString& codigo,
                                 int trimestre, PasoImportacion& paso);

// The yearly information of the fourth quarter's 303 (page 4), for a taxpayer whose activities
// are all in the simplified or agricultural regimes or the leasing of premises: the activities,
// main one first, and the year's volume of operations, from the entries and the stored returns
// of the earlier quarters.
void ImportarInformacionAnual(CasillasImportacion& c, BaseDatos& db, const QString& codigo,
                              const QString& clave, PasoImportacion& paso);

// The output bases of the whole year's general-regime income (cash-criterion entries once
// collected); nothing when the year has no such entry or it could not be read.
std::optional<Importe> AcumularIvaDevengado303(BaseDatos& db, const QString& codigo);

// The statement that sums the year's simplified-regime income bases, one row of three sums, bound
// to the taxpayer's code: each line by its own VAT mark, and no entry dated in another year.
QString IngresosSimplificadoSql();
