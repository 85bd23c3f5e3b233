#pragma once

#include "listings/libro_registro.h"
#include "listings/limites_actividad.h"
#include "platform/report/fila.h"
#include "platform/report/informe.h"
#include "platform/text/importe.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class BaseDatos;

// What the two summaries of a direct-estimation activity share ("Resumen actividad directa" and
// "Resumen I.V.A."): the limits asked in LimitesActDir until they select something, the
// activity's entries and card read, the page header, and the one-off report shown in the preview.

// The activity's card as the summaries head it.
struct ActividadResumen {
    QString epigrafe;
    QString descripcion;
    QString domicilio;
    QString codigoPostal;
    QString poblacion;
    QString provincia;
    QString regimen; // "N" normal, else simplified (EstimacionNormal)
    Importe coeficienteGastos;
};
// Nothing when the taxpayer has no direct-estimation activity of that counter.
std::optional<ActividadResumen> LeerActividadResumen(BaseDatos& db, const QString& codigo,
                                                     qint64 contador);

// The activity's entries: those of the direct-estimation type with its counter, whatever their
// date, in no particular order.
std::vector<MovimientoLibro> LeerMovimientosActividad(BaseDatos& db, const QString& codigo,
                                                      qint64 contador);

// The page header's texts.
struct CabeceraResumen {
    QString titulo; // LbTitulo
    QString nif;
    QString nombre;
    ActividadResumen actividad;
};
// "Normal" for the normal method ("N"), else "Simplificada": an activity without a method stated
// is simplified, as its figures are.
QString TextoRegimen(const QString& regimen);

// An upright A4 report headed by the title, the year, the taxpayer and its activity, down to the
// y answered (where the column headings may go), its page footer the printing date and, when
// asked, "Página X de Y".
Informes::Informe InformeResumenActividad(const CabeceraResumen& cabecera, bool paginas, double* y);

// What a summary's run found once its limits selected something.
struct ResumenActividadLeido {
    LimitesActividad limites;
    std::vector<MovimientoLibro> movimientos;
    ActividadResumen actividad;
};
// Asks the limits until they give entries and an activity (else "No existen registros entre los
// límites seleccionados." and the limits again). Nothing when the dialog was left or the error
// reporter's question was given up.
std::optional<ResumenActividadLeido> PedirResumenActividad(const QString& procedimiento);

// The report over its rows, laid out and shown in the preview, the taxpayer current again.
void MostrarResumenActividad(const QString& procedimiento, const Informes::Informe& informe,
                             const QStringList& campos, const QList<QVariantList>& filas);

// Registers "Resumen actividad directa" and "Resumen I.V.A." with the main window's options.
void RegistrarResumenesActividad();
