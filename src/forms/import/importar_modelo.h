#pragma once

#include "platform/text/importe.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class BaseDatos;
class ImpresoCargado;
class PasoImportacion;
class RegistroDatos;
struct ImportacionImpreso;

// Filling a settlement form from the taxpayer's books: the frame that selects the data by model
// and period and runs the model's section. The form is only filled, never saved; the window
// recalculates it afterwards.

// Where an import reads from: the year's data, the taxpayer's record (and the partner's on a
// partner's form), the data directory that holds last year's file, and today's date.
struct FuenteImportacion {
    BaseDatos* datos = nullptr;
    const RegistroDatos* contribuyente = nullptr;
    const RegistroDatos* socio = nullptr;
    QString pathDatos; // ending in "/"
    QDate hoy;
    QString carpetaTrabajo; // the private scratch folder, for the work files
};

// The months a period selects, by entry date and, for entries under the cash criterion, by
// collection date; and the period before it, whose stored form carries the amount to compensate
// (empty in the first period). Monthly filers of 303 and 115 select one month, model 110 a month
// or a quarter as the period is written, everyone else a quarter; an unknown period selects
// nothing.
struct PeriodoImportacion {
    QList<int> meses;
    QString anterior;
};
PeriodoImportacion PeriodosImportacion(const QString& modelo, const QString& periodo, bool mensual);

// The bank account of the signing block: IBAN, bank, branch, check digits and account, joined by
// two blanks, from the taxpayer at a 100 % share, otherwise from the partner.
QString TextoCuentaImportacion(const RegistroDatos& contribuyente, const RegistroDatos* socio,
                               Importe participacion);

// The condition that selects the entries of some months, given as a list of marks "(?, ?)": by
// the entry date (an undated entry in December, the year's last period), or for an entry under
// the cash criterion ("Z") by its collection date, which must fall in the fiscal year (one
// collected the next year belongs to that year's returns). A
// missing key counts as not being under it. The months are bound twice, in the list's order.
QString CondicionMesesImportacion(const QString& marcas);

// The condition of a taxpayer's activity card (tables Iva and IGIC) that holds an activity. The
// taxpayer window stores a new card at once, so a card left as it was stored is a row without an
// epigraph, and no activity for the returns.
inline QString CondicionActividadConEpigrafe() {
    return QStringLiteral("Trim('' & Epigrafe) <> ''");
}

// How an entry is named to the user: its date, its invoice ("factura" and series/number) and its
// texts (concept, comment), those it has, joined by ", ".
QString DescripcionApunte(const QDate& fecha, const QString& serie, const QString& numero,
                          const QStringList& textos);

// The entries of desde (its FROM and WHERE, which names the entries left out of a return because
// a mark of theirs is empty; bound to parametros), each as DescripcionApunte names it, in date
// order. An entry made with a concept that has no marks keeps them empty.
QStringList AsientosSinMarca(const BaseDatos& db, const QString& desde,
                             const QVariantList& parametros, PasoImportacion& paso);

// The condition of the entries with a line that carries VAT (a base or a quota) and no mark in
// the column «I.V.A.», which no return counts (classes "H", "K" and "X" count by their base
// whatever the mark).
QString CondicionSinMarcaIva();
// Why such entries are named.
QString MotivoSinMarcaIva();

// The entries of desde (its FROM and WHERE, bound to parametros) as DescripcionApunte names them
// with their concept and the invoice's amount, in date order.
QStringList AsientosConImporte(const BaseDatos& db, const QString& desde,
                               const QVariantList& parametros, PasoImportacion& paso);
// The condition of the general regime's entries with a VAT quota in a class that neither charges
// nor deducts it, and why they are named.
QString CondicionCuotaSinIva();
QString MotivoCuotaSinIva();
// Why the undated entries are named by the returns of the year's last period.
QString MotivoSinFecha();
// The condition of the entries dated in another year, which no return of the year counts, and
// why they are named.
QString CondicionOtroAnyo();
QString MotivoOtroAnyo();

// The entries a VAT return names, found in one pass over the book: of those of desde (its FROM
// and WHERE, bound to parametros), the unmarked ones (CondicionSinMarcaIva), those with a quota
// their class neither charges nor deducts (CondicionCuotaSinIva) and, with sinFecha, the undated
// ones outside the cash criterion; and those of otroAnyo (bound to parametrosOtroAnyo), which
// holds the entries of another year. Each list in date order, as AsientosSinMarca and
// AsientosConImporte give it.
struct AsientosNombrados {
    QStringList sinMarca, cuotaSinIva, sinFecha, otroAnyo;
};
AsientosNombrados AsientosQueSeNombran(const BaseDatos& db, const QString& desde,
                                       const QVariantList& parametros, bool sinFecha,
                                       const QString& otroAnyo,
                                       const QVariantList& parametrosOtroAnyo,
                                       PasoImportacion& paso);

// Tells the user which entries a return has left out, why, and what to do ("Importación").
void AvisarSinMarca(const QString& motivo, const QStringList& asientos);

// The signing block of models 110, 115, 130 and 131: day, month in capitals, year, place and bank
// account into the model's boxes of page 1 (115 has no place).
void EscribirFirmaImportacion(ImpresoCargado& impreso, const QString& modelo, const QDate& hoy,
                              const QString& poblacion, const QString& cuenta);

// The import of a settlement form (every model but the summaries, certificates, 184 and 008).
// It reports its own errors and returns normally; the boxes written until then keep their values.
void ImportarDatosModelo(ImportacionImpreso& datos, const FuenteImportacion& fuente);

// Installs the imports on the form window's import command, reading the program's data: the
// settlement forms' and the summaries' that this version has.
void RegistrarImportaciones();
