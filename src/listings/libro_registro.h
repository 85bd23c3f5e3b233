#pragma once

#include "entries/renta_actividad.h"
#include "listings/limites_listado.h"
#include "platform/text/importe.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class BaseDatos;

// The work table LibroRegistro of the scratch database, through which every book of entries
// prints: a listing works out its rows from the entries, writes them under the run's Id, and its
// report reads back only that run's rows.

inline const QString kTablaLibro = QStringLiteral("LibroRegistro");

// One VAT line of an entry (1 to 3).
struct LineaIva {
    Importe base;
    Importe porcentajeIva;
    Importe cuotaIva;
    QString deducible; // "Sí", "No", "Ex"
    Importe porcentajeEquiva;
    Importe cuotaEquivalencia;
    QString irpf; // "Sí", "No"
};

// An entry of the book as the listings read it.
struct MovimientoLibro {
    qint64 contador = 0;
    QString tipoIG; // "I" income, "G" expense
    QDate fecha;
    std::optional<QDate> fechaFactura;
    QString serieFactura;
    QString numeroFactura;
    qint64 numeroRegistro = 0;
    QString nif;
    qint64 contadorCliPro = 0;
    int numConcepto = 0;
    QString concepto;
    QString comentario;
    QString regimenIva;
    QString claseMov;
    Importe importeFactura;
    Importe retencion;
    std::array<LineaIva, 3> lineas;
    // The cash criterion ("Z"): when and how the invoice was collected or paid.
    QString claveCriterioCaja;
    std::optional<QDate> fechaCobro;
    Importe importeCobro;
    QString medioCobro; // the code of the means
    QString cuentaCobro;

    // The invoice date, or the entry's when there is none.
    QDate fechaImpresa() const { return fechaFactura.value_or(fecha); }
    bool criterioCaja() const { return claveCriterioCaja.trimmed() == u"Z"; }
};

// The entry as what it counts for its activity's income tax is decided from (RentaDeAsiento).
AsientoRenta AsientoRentaDe(const MovimientoLibro& movimiento);

// What of the entries a listing reads, besides the limits.
struct FiltroLibro {
    QString tipoIG;   // "I" or "G"; empty: both
    QString claseMov; // empty: every class
    // False for a book that puts the entries in its own full order: the database then need not
    // sort them first.
    bool enOrden = true;
    // True for the activity's summaries, which take every entry of the activity whatever its date
    // (placed by its month alone): the limits' days are then not read.
    bool todasLasFechas = false;
};

// The taxpayer's entries of the limits (activity, days, concept, client or supplier) and of the
// filter, in the order they were booked (in any order without filtro.enOrden). Every value is a
// bound parameter.
std::vector<MovimientoLibro> LeerMovimientosLibro(BaseDatos& db, const LimitesLibro& limites,
                                                  const FiltroLibro& filtro);

// The counterpart of an entry: its client or supplier row of the taxpayer.
struct ClienteLibro {
    QString nif;
    QString nombre;
};

// The taxpayer's clients and suppliers, found as an entry names them: by its counter when it has
// one, else by its NIF. Each entry finds one row at most, however many share a NIF.
class ClientesLibro {
public:
    static ClientesLibro Leer(BaseDatos& db, const QString& codigo);
    void anadir(qint64 contador, const QString& nif, const QString& nombre);
    // Nothing for an entry whose counterpart is not in the file, or that names none.
    std::optional<ClienteLibro> de(const MovimientoLibro& movimiento) const;
    bool vacio() const { return porContador_.isEmpty(); }

private:
    QHash<qint64, ClienteLibro> porContador_;
    QHash<QString, ClienteLibro> porNif_; // the first row of each NIF
};

// A row of the work table; what is not set is left Null.
struct FilaLibro {
    qint64 movimiento = 0;
    int trimestre = 0; // year and quarter, 20161 .. 20164
    std::optional<QDate> fecha;
    std::optional<QDate> fechaFactura;
    QString numero;
    QString serieFactura;
    QString numeroFactura;
    QString nif;
    QString nombre;
    std::optional<Importe> importeFactura;
    std::optional<Importe> retencion;
    std::optional<Importe> baseImponible;
    std::optional<Importe> porcentajeIva;
    std::optional<Importe> cuotaIva;
    QString ivaDeducible;
    std::optional<Importe> porcentajeEquiva;
    std::optional<Importe> cuotaEquivalencia;
    QString concepto;
    QString comentario;
    std::array<std::optional<Importe>, 15> importes; // Importe1 .. Importe15
    std::optional<QDate> fechaCobro;
    std::optional<Importe> importeCobro;
    QString medioCobro;
    QString cuentaCobro;
};

// The quarter of a date as the books group it: the year and the quarter, 20161 for January to
// March 2016.
int TrimestreLibro(const QDate& fecha);
// "Total 1.er trimestre" ... "Total 4.º trimestre", with the year when it is not the fiscal one.
QString TituloTrimestre(int trimestre);
// The means of a cash-criterion collection as the entry window shows it ("Cuenta", "Cheque" ...).
QString TextoMedioCobro(const QString& codigo);

// The work table ready for a run: an old one is dropped first; one that cannot be dropped stays
// and is used (its rows are other runs'). Failures go to the error reporter (retry or give up);
// false when it could not be made.
bool CrearLibroRegistro();
// An Id that no other run of this program has used.
QString NuevoIdLibro();
// Writes the rows under the run's Id, in order, as one transaction of the workspace: all of them
// or, on an error (raised), none.
void GrabarFilasLibro(BaseDatos& db, const QString& id, const std::vector<FilaLibro>& filas);
// The query that reads a run's rows back in the order they were written: only the columns
// given, the run's Id a parameter.
QString ConsultaFilasLibro(const QStringList& columnas);
