#pragma once

// The model 184 return rebuilt from the books: the entity's members, its objective-estimation
// and direct-estimation activities and each member's stored instalment forms 130 and 131. Pages
// 1 to 3 of the code are replaced (page 1 the activities, two per row; page 3 one row per
// member; page 2 emptied); the cover gets the member count and the net turnover.

#include "forms/model184/almacen_184.h"
#include "platform/text/importe.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the import reads, as the books hold it.
struct SocioImportacion184 {
    QString nif;
    QString codigoPostal;
    QString direccion; // street type, street, number and town, joined by blanks
    QString nombre;    // surnames and name joined by blanks
    Importe porcentaje;
    bool hayLiquidaciones = false; // a non-zero 130 or 131 box stored
    Importe retenciones;           // 130 [06] of the fourth quarter and every 131 [07], above 0
};
struct ActividadModulos184 {
    QString epigrafe;
    Importe neto;
};
struct ActividadDirecta184 {
    QString regimen; // "N" normal, else simplified (EstimacionNormal)
    QString tipo;    // "E", "P", "A", "T"
    QString epigrafe;
    QString descripcion;
    Importe ingresos; // the four quarters, a farming activity's kept apart by its card
    Importe gastos;   // the four quarters; a farming activity's card keeps none
    Importe coeficiente; // of expenses hard to justify, as it applies it (CoeficienteGastosAplicable)
};
struct EntradaImportacion184 {
    QList<SocioImportacion184> socios;
    QList<ActividadModulos184> modulos;
    QList<ActividadDirecta184> directas;
    QStringList agrarias; // the agricultural module activities, named, which are not read
};

// What the import writes.
struct SalidaImportacion184 {
    QList<Fila184> rentasI;
    QList<Fila184> socios;
    Importe importeNeto;
    // The end notice's lines; empty when there is nothing to tell.
    QStringList avisos;
};

// The activity-type key of an activity of the books: "E" 1, "A" 2, "T" 4, "P" 5.
QString ClaveTipoActividad184(const QString& tipo);
// The member's hard-to-justify expenses: activity by activity, the coefficient its card applies
// (5 % in 2016) of the member's positive share of its yield, each rounded once, together not above
// the 2.000 of the year, which apply to each member of the entity (as the member's own 130 takes
// them).
Importe GastosDificilJustificacion184(Importe porcentaje,
                                      const QList<ActividadDirecta184>& directas);

SalidaImportacion184 CalcularImportacion184(const EntradaImportacion184& entrada);

// Reads what the import needs of the code.
EntradaImportacion184 LeerImportacion184(const BaseDatos& db, const QString& codigo);
// Writes the result over the code's rows, in one transaction of the workspace; a code without a
// cover gets the one proposed from the taxpayer, to hold the member count and the net turnover.
void EscribirImportacion184(BaseDatos& db, const QString& codigo, const SalidaImportacion184& salida);

enum class FinImportacion184 { Hecha, SinSocios, Abandonada };
struct ResultadoImportacion184 {
    FinImportacion184 fin = FinImportacion184::Abandonada;
    QStringList avisos;
};
// The import as the window's button runs it, after the question: a code without members says
// "No existen Socios para realizar la importación al modelo 184" and changes nothing; a failure
// goes to the error reporter ("Importar", "Importar 184", "Socios"), whose retry runs the whole
// import again, and any other answer leaves the data file as it was. A finished import with
// something to tell shows the end notice.
ResultadoImportacion184 Importar184(BaseDatos& db, const QString& codigo);
// The question first ("Con la importación se inicializarán todos los campos. ¿Continuar?");
// false when the user declined or the import did not end.
bool ImportarConPregunta184(BaseDatos& db, const QString& codigo);
