#pragma once

#include "listings/resumen_act_directa.h"
#include "listings/resumenes_actividad.h"

// "Resumen actividad directa": the yield statement of one direct-estimation activity as a report,
// one printed row per row of the statement.

// The concept names and the stored model 130 of the taxpayer; the coefficient is the activity's.
DatosActDirecta LeerDatosActDirecta(BaseDatos& db, const QString& codigo);

// The report's fields and its rows' values (amounts exact, Null where blank).
const QStringList& CamposActDirecta();
QList<QVariantList> ValoresActDirecta(const std::vector<FilaActDirecta>& filas);
Informes::Informe InformeActDirecta(const CabeceraResumen& cabecera);

// The listing of the main window's "Resumen actividad directa": the limits in LimitesActDir, the
// statement in the preview.
void ListadoActDirectas();
