/*
 * Reads and writes the Movimientos table and the rows that go with an entry. ColumnasMovimiento
 * turns an entry's text fields and its 340 data into column and value pairs. GrabarMovimiento
 * writes them in a transaction: it first checks the stored row against the one shown and updates
 * the client or supplier row. LeerMovimiento and CamposDeFila turn a stored row back into text
 * fields. ListaMovimientos walks one activity's entries in the order of date and then counter, one
 * indexed row at a time. The Conceptos helpers keep a taxpayer's 15 concepts, 8 columns each, in
 * one row.
 */
#include "entries/libro_movimientos.h"

#include "core/bases_datos.h"
#include "maintenance/conversion_campo.h"
#include "platform/error_sistema.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/errores_jet.h"
#include "platform/report/fila.h"

using namespace CampoMov;

namespace {

// A column the row lacks, or holds null, reads as empty text.
QString Texto(const QVariantMap& fila, const char* columna) {
    return fila.value(QString::fromLatin1(columna)).toString();
}
// No date becomes an invalid QVariant, which the statements bind in place of a date.
QVariant FechaONulo(const std::optional<QDate>& f) {
    return f ? QVariant(*f) : QVariant();
}

// The eight column prefixes of a concept. The concept's number, 1 to 15, is appended: concept
// index 2 at i = 3 is "RentaGasto3". The order must match CampoConcepto's.
const char* const kColumnasConcepto[8] = {"DescripcionIngreso", "DescripcionGasto",
                                          "RentaIngreso",       "RentaGasto",
                                          "IvaIngreso",         "IvaGasto",
                                          "347Ingreso",         "347Gasto"};
// i must be 0 to 7, in kColumnasConcepto's order. Nothing checks the range.
QString* CampoConcepto(ConceptoMov& c, int i) {
    QString* campos[8] = {&c.DescripcionIngreso, &c.DescripcionGasto, &c.RentaIngreso,
                          &c.RentaGasto,         &c.IvaIngreso,       &c.IvaGasto,
                          &c.C347Ingreso,        &c.C347Gasto};
    return campos[i];
}

} // namespace

// A column the row lacks gives empty text, a zero count or what ImporteDeValor makes of no value.
// A use date that is absent or null becomes none.
void Datos340::desdeFila(const QVariantMap& f) {
    NifRepresentante = Texto(f, "NifRepresentante");
    ClaveNif = Texto(f, "ClaveNif");
    NifPais = Texto(f, "NifPais");
    BaseACoste = Informes::ImporteDeValor(f.value(QStringLiteral("BaseACoste")));
    IdFacturaRectificativa = Texto(f, "IdFacturaRectificativa");
    ProrrataAnual = Informes::ImporteDeValor(f.value(QStringLiteral("ProrrataAnual")));
    RegulaAnualCuota = Informes::ImporteDeValor(f.value(QStringLiteral("RegulaAnualCuota")));
    RegulaDedEfectuada = Informes::ImporteDeValor(f.value(QStringLiteral("RegulaDedEfectuada")));
    const QVariant fu = f.value(QStringLiteral("FechaUtilizacion"));
    FechaUtilizacion = fu.isValid() && !fu.isNull() ? std::optional<QDate>(fu.toDate()) : std::nullopt;
    IdentificacionBien = Texto(f, "IdentificacionBien");
    TipoOperacion = Texto(f, "TipoOperacion");
    ClaveDeclarado = Texto(f, "ClaveDeclarado");
    PlazoOperacion = f.value(QStringLiteral("PlazoOperacion")).toLongLong();
    DescripcionBien = Texto(f, "DescripcionBien");
    DomicilioOperador = Texto(f, "DomicilioOperador");
    PoblacionOperador = Texto(f, "PoblacionOperador");
    CodigoPostalOperador = Texto(f, "CodigoPostalOperador");
    Documentacion = Texto(f, "Documentacion");
}

// The pairs come in the order the statements bind them: the stored fields by their definitions,
// then the 340 columns in a fixed order. Each definition's format letter picks the conversion: F
// date, D amount, N integer, L list code, and otherwise trimmed text.
QList<QPair<QString, QVariant>> ColumnasMovimiento(const CamposMov& c, const Datos340& d) {
    QList<QPair<QString, QVariant>> columnas;
    const auto& definiciones = CamposMovimiento();
    for (int i = 0; i < kCamposMov; ++i) {
        const DefinicionCampoMov& def = definiciones[i];
        if (!def.guardado)
            continue;
        const QString columna = QString::fromLatin1(def.columna);
        const QChar letra = QLatin1Char(def.formato[0]);
        QVariant valor;
        // Tested before the format letter, so the entry's date takes this rule whatever its letter
        // is.
        if (i == Fecha) {
            // Always a day of 2016, whatever year the clock is in.
            valor = FechaONulo(FechaDe2016(c[i]));
        } else if (i == FechaFactura) {
            // The invoice date's text is read against the entry's own date text.
            valor = FechaONulo(FechaFacturaDe(c[i], c[Fecha]));
        } else if (letra == u'F') {
            valor = FechaONulo(FechaDe2016(c[i]));
        } else if (letra == u'D') {
            valor = QVariant::fromValue(ImporteDe(c[i]));
        } else if (letra == u'N') {
            valor = EnteroDe(c[i]);
        } else if (letra == u'L') {
            valor = CodigoListaMov(i, c[i]);
        } else {
            valor = c[i].trimmed();
        }
        columnas.append({columna, valor});
    }
    const auto dinero = [](Importe i) { return QVariant::fromValue(i); };
    columnas.append({QStringLiteral("NifRepresentante"), d.NifRepresentante});
    columnas.append({QStringLiteral("ClaveNif"), d.ClaveNif});
    columnas.append({QStringLiteral("NifPais"), d.NifPais});
    columnas.append({QStringLiteral("BaseACoste"), dinero(d.BaseACoste)});
    columnas.append({QStringLiteral("IdFacturaRectificativa"), d.IdFacturaRectificativa});
    columnas.append({QStringLiteral("ProrrataAnual"), dinero(d.ProrrataAnual)});
    columnas.append({QStringLiteral("RegulaAnualCuota"), dinero(d.RegulaAnualCuota)});
    columnas.append({QStringLiteral("RegulaDedEfectuada"), dinero(d.RegulaDedEfectuada)});
    // An emptied use date is stored empty, over the one the row had.
    columnas.append({QStringLiteral("FechaUtilizacion"), FechaONulo(d.FechaUtilizacion)});
    columnas.append({QStringLiteral("IdentificacionBien"), d.IdentificacionBien});
    columnas.append({QStringLiteral("TipoOperacion"), d.TipoOperacion});
    columnas.append({QStringLiteral("ClaveDeclarado"), d.ClaveDeclarado});
    columnas.append({QStringLiteral("PlazoOperacion"), d.PlazoOperacion});
    columnas.append({QStringLiteral("DescripcionBien"), d.DescripcionBien});
    columnas.append({QStringLiteral("DomicilioOperador"), d.DomicilioOperador});
    columnas.append({QStringLiteral("PoblacionOperador"), d.PoblacionOperador});
    columnas.append({QStringLiteral("CodigoPostalOperador"), d.CodigoPostalOperador});
    columnas.append({QStringLiteral("Documentacion"), d.Documentacion});
    return columnas;
}

// The marks of the condition and the parameters keep the same order: taxpayer, type and number,
// then the lower date when one is given.
ListaMovimientos::ListaMovimientos(const BaseDatos& db, const QString& codigo,
                                   const QString& tipoActividad, qint64 numeroActividad,
                                   std::optional<QDate> desde)
    : db_(std::make_shared<BaseDatos>(db)),
      condicion_(QStringLiteral("Codigo = ? AND TipoActividad = ? AND NumeroActividad = ?")),
      parametros_{codigo, tipoActividad, numeroActividad}, abierta_(true) {
    if (desde) {
        condicion_ += QStringLiteral(" AND Fecha >= ?");
        parametros_.append(*desde);
    }
}

// A list that is not open counts 0 and finds nothing in every method below.
long ListaMovimientos::contar() const {
    if (!abierta_)
        return 0;
    return db_->contarFilas(QStringLiteral("SELECT Contador FROM [Movimientos] WHERE ") + condicion_,
                           parametros_);
}

// The extra condition goes after the list's own, and its parameters after the list's. Only one row
// is read. Descending reverses both keys, so its first row is the last one in the list's order.
std::optional<qint64> ListaMovimientos::primeroDesde(const QString& condicionExtra,
                                                    const QVariantList& extra,
                                                    bool descendente) const {
    if (!abierta_)
        return std::nullopt;
    QVariantList p = parametros_;
    p.append(extra);
    const auto filas = db_->leerFilas(
        QStringLiteral("SELECT Contador FROM [Movimientos] WHERE ") + condicion_ + condicionExtra +
            (descendente ? QStringLiteral(" ORDER BY Fecha DESC, Contador DESC")
                         : QStringLiteral(" ORDER BY Fecha, Contador")),
        p, 0, 1);
    if (filas.isEmpty())
        return std::nullopt;
    return filas.first().value(0).toLongLong();
}

// Restricted to the list, so a counter of another taxpayer or activity gives none. The stored date
// comes back as read, which may be a null value.
std::optional<QVariant> ListaMovimientos::fechaDe(qint64 contador) const {
    if (!abierta_)
        return std::nullopt;
    QVariantList p = parametros_;
    p.append(contador);
    const auto fila = db_->leerFilas(QStringLiteral("SELECT Fecha FROM [Movimientos] WHERE ") +
                                         condicion_ + QStringLiteral(" AND Contador = ?"),
                                     p, 0, 1);
    if (fila.isEmpty())
        return std::nullopt;
    return fila.first().value(0);
}

std::optional<qint64> ListaMovimientos::primero() const {
    return primeroDesde(QString(), {}, false);
}

std::optional<qint64> ListaMovimientos::ultimo() const {
    // The last entry is the first one in the descending order.
    return primeroDesde(QString(), {}, true);
}

// The neighbours are sought from the entry's own date and counter, so that moving costs one
// indexed look-up wherever the entry stands in the list.
std::optional<qint64> ListaMovimientos::siguiente(qint64 contador) const {
    const auto fecha = fechaDe(contador);
    if (!fecha)
        return std::nullopt;
    // For an entry dated d with counter 7, the next is the first with a later date, or with date d
    // and a counter above 7.
    return primeroDesde(QStringLiteral(" AND (Fecha > ? OR (Fecha = ? AND Contador > ?))"),
                        {*fecha, *fecha, contador}, false);
}

std::optional<qint64> ListaMovimientos::anterior(qint64 contador) const {
    const auto fecha = fechaDe(contador);
    if (!fecha)
        return std::nullopt;
    // Read descending, so the nearest entry before it comes first.
    return primeroDesde(QStringLiteral(" AND (Fecha < ? OR (Fecha = ? AND Contador < ?))"),
                        {*fecha, *fecha, contador}, true);
}

// The position counts from 0, and -1 means the counter is not in the list. An entry with three
// entries before it is at 3.
long ListaMovimientos::posicionDe(qint64 contador) const {
    const auto fecha = fechaDe(contador);
    if (!fecha)
        return -1;
    // The rows before it in the list's order: an indexed count, not a walk.
    QVariantList antes = parametros_;
    antes << *fecha << *fecha << contador;
    return db_->contarFilas(QStringLiteral("SELECT Contador FROM [Movimientos] WHERE ") + condicion_ +
                                QStringLiteral(" AND (Fecha < ? OR (Fecha = ? AND Contador < ?))"),
                            antes);
}

// Unlike ListaMovimientos, the lower date is always given here. Descending orders both the date
// and the counter downward.
ConsultaMov ConsultaRejillaMov(const QString& codigo, const QString& tipoActividad,
                               qint64 numeroActividad, const QDate& desde, bool descendente) {
    ConsultaMov c;
    // The class description comes from the class list rather than a join with its table: the
    // join would be read for every row of the activity when the grid counts them.
    c.sql = QStringLiteral("SELECT Codigo ") +
            SelectValToListaMov(QStringLiteral("ACTIVIDAD"), QStringLiteral("TipoActividad")) +
            QStringLiteral(", NumeroActividad, Contador, Fecha ") +
            SelectValToListaMov(QStringLiteral("TIPOIG"), QStringLiteral("TipoIG")) +
            QStringLiteral(", Concepto, Comentario, ImporteFactura, Retencion ") +
            SelectValToListaMov(QStringLiteral("CLASEMOV"), QStringLiteral("ClaseMov")) +
            QStringLiteral(" FROM Movimientos WHERE Codigo = ? AND TipoActividad = ? AND "
                           "NumeroActividad = ? AND Fecha >= ? ORDER BY Fecha") +
            (descendente ? QStringLiteral(" DESC, Contador DESC") : QStringLiteral(", Contador"));
    // In the order of the statement's marks.
    c.parametros = {codigo, tipoActividad, numeroActividad, desde};
    return c;
}

// Gives none when the taxpayer has no entry with that counter.
std::optional<QVariantMap> LeerMovimiento(BaseDatos& db, const QString& codigo, qint64 contador) {
    // Read as a page of one row: each save reads its entry back, with no recordset to build.
    static const QString kSql =
        QStringLiteral("SELECT * FROM [Movimientos] WHERE Codigo = ? AND Contador = ?");
    const QList<QVector<QVariant>> filas = db.leerFilas(kSql, {codigo, contador}, 0, 1);
    if (filas.isEmpty())
        return std::nullopt;
    // The names come from the same statement, so the i-th name goes with the i-th value.
    const QList<DefinicionCampo> campos = db.camposConsulta(kSql);
    QVariantMap fila;
    for (int i = 0; i < campos.size(); ++i)
        fila.insert(campos[i].nombre, filas.first().value(i));
    return fila;
}

// Does the reverse of ColumnasMovimiento. Fields that are not stored stay empty, and a column that
// gives no text becomes empty text.
CamposMov CamposDeFila(const QVariantMap& fila) {
    CamposMov c;
    const auto& definiciones = CamposMovimiento();
    for (int i = 0; i < kCamposMov; ++i) {
        if (!definiciones[i].guardado)
            continue;
        const QString tag = TagCampoMov(i);
        const QVariant valor = fila.value(QString::fromLatin1(definiciones[i].columna));
        QString texto = TextoDeColumna(tag, valor).value_or(QString());
        // A field whose tag begins with F keeps only its first five characters.
        if (tag.startsWith(u'F'))
            texto = texto.left(5);
        c[i] = texto;
    }
    return c;
}

// True when any entry of the same activity has this invoice date and invoice total, the entry
// being saved included.
bool ExisteDuplicadoMov(BaseDatos& db, const QString& codigo, const QString& tipoActividad,
                        qint64 numeroActividad, const QDate& fechaFactura, Importe total) {
    return db.contarFilas(QStringLiteral("SELECT Codigo FROM [Movimientos] WHERE Codigo = ? AND "
                                         "TipoActividad = ? AND NumeroActividad = ? AND "
                                         "FechaFactura = ? AND ImporteFactura = ?"),
                          {codigo, tipoActividad, numeroActividad, fechaFactura,
                           QVariant::fromValue(total)}) > 0;
}

// A nonzero counter finds the row by its counter. Otherwise the trimmed NIF is used, and the row
// with the lowest counter is taken when several share it.
std::optional<ClienteProveedor> BuscarCliPro(BaseDatos& db, const QString& codigo,
                                             const QString& nif, qint64 contador) {
    static const QString kCampos = QStringLiteral(
        "SELECT Contador, Nif, Nombre, Siglas, Domicilio, Numero, Escalera, Piso, Puerta, "
        "CodigoPostal, Poblacion, Provincia, Metalico, PorcentajeIVA, PorcentajeRecargo "
        "FROM [ClientesProveedores] WHERE Codigo = ? AND ");
    Recordset rs = contador != 0
                       ? db.openRecordset(kCampos + QStringLiteral("Contador = ?"),
                                          {codigo, contador}, TipoRecordset::Snapshot)
                       : db.openRecordset(kCampos + QStringLiteral("Nif = ? ORDER BY Contador"),
                                          {codigo, nif.trimmed()}, TipoRecordset::Snapshot);
    if (rs.eof())
        return std::nullopt;
    ClienteProveedor cp;
    cp.contador = rs.value(0).toLongLong();
    cp.nif = rs.value(1).toString();
    // Columns 2 to 11, Nombre to Provincia, fill datos in that order.
    for (int i = 0; i < 10; ++i)
        cp.datos[i] = rs.value(2 + i).toString();
    cp.metalico = rs.value(12).toString();
    cp.porcentajeIva = Informes::ImporteDeValor(rs.value(13));
    cp.porcentajeRecargo = Informes::ImporteDeValor(rs.value(14));
    // Kept apart so that a stored 0 can be told from no rate at all.
    cp.sinPorcentajeIva = rs.value(13).isNull();
    cp.sinPorcentajeRecargo = rs.value(14).isNull();
    rs.close();
    return cp;
}

// The new row gets zero amounts and zero marks. Its counter is taken as the taxpayer's highest,
// read in the same transaction.
qint64 AltaCliPro(BaseDatos& db, const QString& codigo, const QString& nif,
                  const QString& metalico) {
    return EnTransaccion(Espacio(), [&] {
        const QVariant cero = QVariant::fromValue(Importe());
        db.execute(QStringLiteral("INSERT INTO [ClientesProveedores] (Codigo, Nif, Metalico, "
                                  "VolumenCompras, VolumenVentas, PagosMediante, Baja, "
                                  "ArrendadoIngresos, ArrendadoGastos, ArrendadoAlquiler, "
                                  "ArrendadoRetencion, ImporteMetalico, ImporteInmueble) VALUES "
                                  "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {codigo, nif, metalico, cero, cero, 0, 0, cero, cero, cero, cero, cero, cero});
        Recordset rs = db.openRecordset(
            QStringLiteral("SELECT Max(Contador) FROM [ClientesProveedores] WHERE Codigo = ?"),
            {codigo}, TipoRecordset::Snapshot);
        return rs.value(0).toLongLong();
    });
}

// Throws when the entry to update is gone. When the stored row differs from the one read, nothing
// is written: grabado is false and the stored row comes back. An empty leido skips that check. A
// new entry takes its activity number from numeroActividad.
MovimientoGrabado GrabarMovimiento(BaseDatos& db, const CamposMov& campos, qint64 numeroActividad,
                                   std::optional<qint64> contador, const Datos340& d340,
                                   const RegistroLeido& leido) {
    return EnTransaccion(Espacio(), [&] {
        MovimientoGrabado g;
        CamposMov c = campos;
        const QString codigo = c[Codigo].trimmed();
        if (contador) {
            // Another copy of the program may have changed or deleted it since it was shown.
            const std::optional<QVariantMap> guardada = LeerMovimiento(db, codigo, *contador);
            if (!guardada)
                throw ErrorJet(ErroresJet::RegistroEliminado);
            g.fila = RegistroLeido(*guardada);
            if (!leido.vacio() && !(g.fila == leido)) {
                g.contador = *contador;
                g.grabado = false;
                return g;
            }
        }
        // A ContadorCliPro of 0 makes the look-up go by the entry's NIF.
        if (const auto cp = BuscarCliPro(db, codigo, c[Nif], EnteroDe(c[ContadorCliPro]))) {
            QString sets;
            QVariantList valores;
            static const char* const kColumnas[10] = {"Nombre", "Siglas", "Domicilio", "Numero",
                                                      "Escalera", "Piso", "Puerta",
                                                      "CodigoPostal", "Poblacion", "Provincia"};
            for (int i = 0; i < 10; ++i) {
                // The ten fields must follow Nombre in CamposMov in kColumnas' order. The name is
                // cut to 40 characters before it is trimmed.
                QString texto = c[Nombre + i];
                if (i == 0)
                    texto = texto.left(40);
                texto = texto.trimmed();
                // Empty leaves the stored text; the same text needs no writing.
                if (texto.isEmpty() || texto == cp->datos[i])
                    continue;
                sets += QStringLiteral("[%1] = ?, ").arg(QLatin1String(kColumnas[i]));
                valores.append(texto);
            }
            // A rate at 0 takes the entry's; a 0 stored over a 0 changes nothing.
            const Importe iva = ImporteDe(c[PorcentajeIva1]);
            // Written only over a stored 0 or no rate. For example, no rate and an entry at 0
            // stores 0, and a stored 0 with an entry at 21 stores 21. A stored nonzero rate is
            // never changed.
            if (cp->porcentajeIva.esCero() && (cp->sinPorcentajeIva || !iva.esCero())) {
                sets += QStringLiteral("PorcentajeIVA = ?, ");
                valores.append(QVariant::fromValue(iva));
            }
            const Importe recargo = ImporteDe(c[PorcentajeEquiva1]);
            if (cp->porcentajeRecargo.esCero() &&
                (cp->sinPorcentajeRecargo || !recargo.esCero())) {
                sets += QStringLiteral("PorcentajeRecargo = ?, ");
                valores.append(QVariant::fromValue(recargo));
            }
            if (!sets.isEmpty()) {
                // Drops the last ", ".
                sets.chop(2);
                valores << codigo << cp->contador;
                db.execute(QStringLiteral("UPDATE [ClientesProveedores] SET ") + sets +
                               QStringLiteral(" WHERE Codigo = ? AND Contador = ?"),
                           valores);
            }
            g.contadorCliPro = cp->contador;
            // The entry stores the counter of the row it was matched to.
            c[ContadorCliPro] = QString::number(cp->contador);
        }

        QList<QPair<QString, QVariant>> columnas = ColumnasMovimiento(c, d340);
        QVariantList valores;
        if (contador) {
            QString sets;
            for (const auto& [columna, valor] : columnas) {
                sets += u'[' + columna + QStringLiteral("] = ?, ");
                valores.append(valor);
            }
            sets.chop(2);
            valores << codigo << *contador;
            db.execute(QStringLiteral("UPDATE [Movimientos] SET ") + sets +
                           QStringLiteral(" WHERE Codigo = ? AND Contador = ?"),
                       valores);
            // Any count other than one row updated is reported as error 3021.
            if (db.recordsAffected() != 1)
                throw ErrorSistema(3021, QStringLiteral("No hay ningún registro activo."));
            g.contador = *contador;
        } else {
            // Added only on insert, so an update never changes the entry's activity number.
            columnas.append({QStringLiteral("NumeroActividad"), numeroActividad});
            columnas.append({QStringLiteral("NumAdqIntracomunitaria"), 0});
            QString nombres, marcas;
            for (const auto& [columna, valor] : columnas) {
                nombres += u'[' + columna + QStringLiteral("], ");
                marcas += QStringLiteral("?, ");
                valores.append(valor);
            }
            nombres.chop(2);
            marcas.chop(2);
            db.execute(QStringLiteral("INSERT INTO [Movimientos] (") + nombres +
                           QStringLiteral(") VALUES (") + marcas + u')',
                       valores);
            // The new entry's counter is taken as the taxpayer's highest.
            g.contador = db.leerFilas(QStringLiteral("SELECT Max(Contador) FROM [Movimientos] "
                                                     "WHERE Codigo = ?"),
                                      {codigo}, 0, 1)
                             .value(0)
                             .value(0)
                             .toLongLong();
        }
        // What a later save of the same entry compares with.
        g.fila = RegistroLeido(LeerMovimiento(db, codigo, g.contador).value_or(QVariantMap()));
        return g;
    });
}

// Not run in a transaction, and it does not check how many rows went.
void EliminarMovimiento(BaseDatos& db, const QString& codigo, qint64 contador) {
    db.execute(QStringLiteral("DELETE FROM [Movimientos] WHERE Codigo = ? AND Contador = ?"),
               {codigo, contador});
}

// With no row, each of the 15 concepts has empty descriptions and "Sí" in its six other columns.
ConceptosMov LeerConceptosMov(BaseDatos& db, const QString& codigo) {
    ConceptosMov conceptos;
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [Conceptos] WHERE Codigo = ?"),
                                    {codigo}, TipoRecordset::Snapshot);
    const bool hay = !rs.eof();
    for (int n = 0; n < 15; ++n) {
        for (int i = 0; i < 8; ++i) {
            QString* campo = CampoConcepto(conceptos[n], i);
            if (hay)
                *campo = rs.value(QString::fromLatin1(kColumnasConcepto[i]) + QString::number(n + 1))
                             .toString();
            else
                *campo = i < 2 ? QString() : QStringLiteral("Sí");
        }
    }
    rs.close();
    return conceptos;
}

void GrabarConceptosMov(BaseDatos& db, const QString& codigo, const ConceptosMov& conceptos) {
    EnTransaccion(Espacio(), [&] {
        const bool existe =
            db.contarFilas(QStringLiteral("SELECT Codigo FROM [Conceptos] WHERE Codigo = ?"),
                           {codigo}) > 0;
        // A taxpayer without a row gets one only when some description is not blank. Otherwise
        // nothing is written.
        if (!existe) {
            bool alguna = false;
            for (const ConceptoMov& c : conceptos)
                alguna = alguna || !c.DescripcionIngreso.trimmed().isEmpty() ||
                         !c.DescripcionGasto.trimmed().isEmpty();
            if (!alguna)
                return;
            db.execute(QStringLiteral("INSERT INTO [Conceptos] (Codigo) VALUES (?)"), {codigo});
        }
        QString sets;
        QVariantList valores;
        for (int n = 0; n < 15; ++n) {
            // A copy, because CampoConcepto takes a concept it can change.
            ConceptoMov c = conceptos[n];
            for (int i = 0; i < 8; ++i) {
                sets += u'[' + QString::fromLatin1(kColumnasConcepto[i]) + QString::number(n + 1) +
                        QStringLiteral("] = ?, ");
                valores.append(*CampoConcepto(c, i));
            }
        }
        // One UPDATE sets all 120 columns. The values follow the marks, and the taxpayer's code
        // comes last.
        sets.chop(2);
        valores.append(codigo);
        db.execute(QStringLiteral("UPDATE [Conceptos] SET ") + sets + QStringLiteral(" WHERE Codigo = ?"),
                   valores);
    });
}

