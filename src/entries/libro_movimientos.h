#pragma once

#include "entries/campos_movimiento.h"
#include "maintenance/registro_leido.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

class BaseDatos;

// The entry book in the data database: reading, storing and deleting entries, their client or
// supplier and the taxpayer's concepts. Every outside value reaches SQL as a bound parameter.

// The model-340 details that travel with the entry window and are written on every save.
struct Datos340 {
    QString NifRepresentante;
    QString ClaveNif = QStringLiteral("1");
    QString NifPais;
    Importe BaseACoste;
    QString IdFacturaRectificativa;
    Importe ProrrataAnual;
    Importe RegulaAnualCuota;
    Importe RegulaDedEfectuada;
    std::optional<QDate> FechaUtilizacion;
    QString IdentificacionBien;
    QString TipoOperacion = QStringLiteral("A");
    QString ClaveDeclarado = QStringLiteral("D");
    qint64 PlazoOperacion = 0;
    QString DescripcionBien;
    QString DomicilioOperador;
    QString PoblacionOperador;
    QString CodigoPostalOperador;
    QString Documentacion;

    // Takes the values of a stored row (by column name).
    void desdeFila(const QVariantMap& fila);
};

// The columns of "Movimientos" and their values for the entry's field texts: every stored field
// by its format (texts trimmed, numbers 0 when empty, lists their code, dates Null when empty),
// the entry date always in 2016, and the model-340 details.
QList<QPair<QString, QVariant>> ColumnasMovimiento(const CamposMov& campos, const Datos340& d340);

// The entries of one activity (from a day on, when given) in date order, walked by position as
// the entry window moves through them.
class ListaMovimientos {
public:
    ListaMovimientos() = default;
    ListaMovimientos(const BaseDatos& db, const QString& codigo, const QString& tipoActividad,
                     qint64 numeroActividad, std::optional<QDate> desde);

    bool abierta() const { return abierta_; }
    long contar() const;
    // The ends of the list, and the entries either side of one of it; nothing when there is none.
    std::optional<qint64> primero() const;
    std::optional<qint64> ultimo() const;
    std::optional<qint64> siguiente(qint64 contador) const;
    std::optional<qint64> anterior(qint64 contador) const;
    bool contiene(qint64 contador) const { return fechaDe(contador).has_value(); }
    // The position of an entry from 0; -1 when it is not in the list.
    long posicionDe(qint64 contador) const;

private:
    std::optional<qint64> primeroDesde(const QString& condicionExtra, const QVariantList& extra,
                                       bool descendente) const;
    std::optional<QVariant> fechaDe(qint64 contador) const;

    std::shared_ptr<BaseDatos> db_;
    QString condicion_;
    QVariantList parametros_;
    bool abierta_ = false;
};

// The entry grid's query over an activity from a day on: oldest first when the list is opened,
// newest first for the search.
struct ConsultaMov {
    QString sql;
    QVariantList parametros;
};
ConsultaMov ConsultaRejillaMov(const QString& codigo, const QString& tipoActividad,
                               qint64 numeroActividad, const QDate& desde, bool descendente);

// A stored entry, by column name; nothing when it is not there.
std::optional<QVariantMap> LeerMovimiento(BaseDatos& db, const QString& codigo, qint64 contador);
// The field texts of a stored entry, as the window shows them (fields that name no column are
// left empty); amounts "#,##0.00", dates "dd-mm".
CamposMov CamposDeFila(const QVariantMap& fila);

// Whether the activity already has an entry with that invoice date and total.
bool ExisteDuplicadoMov(BaseDatos& db, const QString& codigo, const QString& tipoActividad,
                        qint64 numeroActividad, const QDate& fechaFactura, Importe total);

// A client or supplier row of the taxpayer.
struct ClienteProveedor {
    qint64 contador = 0;
    QString nif;
    std::array<QString, 10> datos; // Nombre .. Provincia, as fields 10 to 19
    QString metalico;
    Importe porcentajeIva;
    Importe porcentajeRecargo;
    // The rates' columns hold no value.
    bool sinPorcentajeIva = true;
    bool sinPorcentajeRecargo = true;
};
// By its counter when it is not 0, otherwise by the NIF.
std::optional<ClienteProveedor> BuscarCliPro(BaseDatos& db, const QString& codigo,
                                             const QString& nif, qint64 contador);
// A new row with its totals at 0; answers its counter.
qint64 AltaCliPro(BaseDatos& db, const QString& codigo, const QString& nif,
                  const QString& metalico);

// What the save of an entry stored.
struct MovimientoGrabado {
    qint64 contador = 0;        // the entry's row
    qint64 contadorCliPro = 0;  // its client or supplier, 0 when none was found
    // False when the stored entry was no longer the one shown: nothing was written.
    bool grabado = true;
    // The entry's row as stored now: as this save left it, or as somebody else left it when
    // nothing was written.
    RegistroLeido fila;
};

// Stores the entry in one transaction: the client or supplier row it names (found by counter,
// else by NIF) takes the name, address and default rates of the entry, and the entry is added
// (contador nothing) or written over its row. A failure leaves the database as it was and raises
// the engine's error.
//
// An entry written over its row is first read inside the transaction: a row that is gone raises
// 3167 (the record deleted); one that differs from leido, the row as it was shown (when given),
// writes nothing and answers grabado false.
//
// The client or supplier row takes only the fields that hold text: a stored name or address is
// never blanked by an entry whose client fields were not filled.
MovimientoGrabado GrabarMovimiento(BaseDatos& db, const CamposMov& campos, qint64 numeroActividad,
                                   std::optional<qint64> contador, const Datos340& d340,
                                   const RegistroLeido& leido = RegistroLeido());

void EliminarMovimiento(BaseDatos& db, const QString& codigo, qint64 contador);

// The taxpayer's fifteen concept groups: description, income tax, VAT and 347 of each side.
struct ConceptoMov {
    QString DescripcionIngreso, DescripcionGasto, RentaIngreso, RentaGasto, IvaIngreso, IvaGasto,
        C347Ingreso, C347Gasto;
};
using ConceptosMov = std::array<ConceptoMov, 15>;
// Without a row every concept has empty descriptions and "Sí" flags.
ConceptosMov LeerConceptosMov(BaseDatos& db, const QString& codigo);
// Writes the groups back; a taxpayer without a row gets one only when some group has a
// description.
void GrabarConceptosMov(BaseDatos& db, const QString& codigo, const ConceptosMov& conceptos);
