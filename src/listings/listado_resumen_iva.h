#pragma once

#include "listings/resumen_iva.h"
#include "listings/resumenes_actividad.h"

// "Resumen I.V.A.": the VAT summary of one direct-estimation activity as a report, a block per
// quarter and one for the year, a row per rate.

// "Primer      Trimestre" ... "Cuarto     Trimestre", and "Total    Ejercicio" for the year (5).
QString TituloBloqueIva(int bloque);

// The report's fields and its rows' values: every amount shown, zeros included; the surcharge
// only beside the rows that carry it.
const QStringList& CamposResumenIva();
QList<QVariantList> ValoresResumenIva(const ResumenIva& resumen);
Informes::Informe InformeResumenIva(const CabeceraResumen& cabecera);

// The listing of the main window's "Resumen I.V.A.": the limits in LimitesActDir, the summary in
// the preview.
void ListadoResumenIVA();
