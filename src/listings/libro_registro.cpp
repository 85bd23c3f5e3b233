/*
 * Reads a taxpayer's activity entries from Movimientos into MovimientoLibro values, each with
 * three VAT lines, and the client and supplier file into ClientesLibro, indexed by counter and by
 * folded NIF. Shared helpers give an entry's quarter key and its title, the label of a
 * cash-criterion means of collection, and the income-tax view of an entry. The listings store
 * their rows in a scratch work table. CrearLibroRegistro makes the table, NuevoIdLibro names a
 * run, GrabarFilasLibro writes that run's rows under its Id, and ConsultaFilasLibro builds the
 * query that reads them back by that Id.
 */
#include "listings/libro_registro.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/rutinas_tablas.h"
#include "core/tratar_error.h"
#include "entries/campos_movimiento.h"
#include "platform/db/constantes_dao.h"

#include <QAtomicInteger>
#include <QDateTime>

namespace {

// The columns read of an entry, in the order MovimientoDeFila takes them.
const char* const kColumnasMovimiento =
    "Contador, Fecha, FechaFactura, SerieFactura, NumeroFactura, NumeroRegistro, "
    "NifClienteProveedor, ContadorClienteProveedor, NumConcepto, Concepto, Comentario, "
    "RegimenIva, ClaseMov, ImporteFactura, Retencion, ClaveCriterioCaja, "
    "FechaCobroCriterioCaja, ImporteCriterioCaja, MedioCriterioCaja, CuentaCriterioCaja, "
    "BaseImponible1, PorcentajeIva1, CuotaIva1, IvaDeducible1, PorcentajeEquiva1, "
    "CuotaEquivalencia1, IRPF1, "
    "BaseImponible2, PorcentajeIva2, CuotaIva2, IvaDeducible2, PorcentajeEquiva2, "
    "CuotaEquivalencia2, IRPF2, "
    "BaseImponible3, PorcentajeIva3, CuotaIva3, IvaDeducible3, PorcentajeEquiva3, "
    "CuotaEquivalencia3, IRPF3, TipoIG";
// The first VAT line starts at column 20, with seven columns per line, so line l takes columns 20
// + 7l to 26 + 7l. The third line ends at 40, and TipoIG sits at 41.
constexpr int kPrimeraLinea = 20;
constexpr int kColumnasLinea = 7;

// A Null amount reads as Importe(), so line and invoice amounts are never absent.
Importe Dinero(const FilaConsulta& f, int c) {
    return f.importe(c).value_or(Importe());
}

// Texts are trimmed of padding on both ends.
QString Texto(const FilaConsulta& f, int c) {
    return f.texto(c).trimmed();
}

// Fills an entry already in its place in the list: a whole entry is not moved per row.
void MovimientoDeFila(const FilaConsulta& f, MovimientoLibro& m) {
    m.contador = f.entero(0);
    // An entry without a date gets an invalid QDate, while the invoice date stays optional.
    m.fecha = f.fecha(1).value_or(QDate());
    m.fechaFactura = f.fecha(2);
    m.serieFactura = Texto(f, 3);
    m.numeroFactura = Texto(f, 4);
    m.numeroRegistro = f.entero(5);
    m.nif = Texto(f, 6);
    m.contadorCliPro = f.entero(7);
    m.numConcepto = static_cast<int>(f.entero(8));
    m.concepto = Texto(f, 9);
    m.comentario = Texto(f, 10);
    m.regimenIva = Texto(f, 11);
    m.claseMov = Texto(f, 12);
    m.importeFactura = Dinero(f, 13);
    m.retencion = Dinero(f, 14);
    m.claveCriterioCaja = Texto(f, 15);
    m.fechaCobro = f.fecha(16);
    m.importeCobro = Dinero(f, 17);
    m.medioCobro = Texto(f, 18);
    m.cuentaCobro = Texto(f, 19);
    // All three lines of m.lineas are filled, blank ones included; whether a line has a row is
    // decided later.
    for (int l = 0; l < 3; ++l) {
        const int c = kPrimeraLinea + l * kColumnasLinea;
        LineaIva& linea = m.lineas[l];
        linea.base = Dinero(f, c);
        linea.porcentajeIva = Dinero(f, c + 1);
        linea.cuotaIva = Dinero(f, c + 2);
        linea.deducible = Texto(f, c + 3);
        linea.porcentajeEquiva = Dinero(f, c + 4);
        linea.cuotaEquivalencia = Dinero(f, c + 5);
        linea.irpf = Texto(f, c + 6);
    }
    m.tipoIG = Texto(f, kPrimeraLinea + 3 * kColumnasLinea);
}

// Key for the NIF lookup, trimmed and folded to lower case, e.g. " B12X " gives "b12x". An empty
// or blank NIF gives an empty key, which ClientesLibro never stores or looks up.
QString ClaveNif(const QString& nif) {
    const QString t = nif.trimmed();
    // A NIF is plain ASCII, and ASCII folds to lower case: one pass, without the Unicode tables
    // that every entry of a long book would otherwise go through.
    QString clave(t.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(clave.data());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        // Past ASCII the whole string is case folded instead, so both paths agree on plain ASCII
        // input.
        if (c >= 0x80) return t.toCaseFolded();
        d[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    return clave;
}

// The work table's columns a row sets, in the order GrabarFilasLibro sets them.
const QStringList& ColumnasEscritas() {
    // Twenty-four named columns plus Importe1 to Importe15, 39 in all, built once.
    static const QStringList columnas = [] {
        QStringList c{QStringLiteral("Id"),
                      QStringLiteral("Movimiento"),
                      QStringLiteral("Trimestre"),
                      QStringLiteral("Fecha"),
                      QStringLiteral("FechaFactura"),
                      QStringLiteral("Numero"),
                      QStringLiteral("SerieFactura"),
                      QStringLiteral("NumeroFactura"),
                      QStringLiteral("NifClienteProveedor"),
                      QStringLiteral("NombreClienteProveedor"),
                      QStringLiteral("ImporteFactura"),
                      QStringLiteral("Retencion"),
                      QStringLiteral("BaseImponible"),
                      QStringLiteral("PorcentajeIva"),
                      QStringLiteral("CuotaIva"),
                      QStringLiteral("IvaDeducible"),
                      QStringLiteral("PorcentajeEquiva"),
                      QStringLiteral("CuotaEquivalencia"),
                      QStringLiteral("Concepto"),
                      QStringLiteral("Comentario"),
                      QStringLiteral("FechaCobro"),
                      QStringLiteral("ImporteCobro"),
                      QStringLiteral("MedioCobro"),
                      QStringLiteral("CuentaCobro")};
        for (int i = 1; i <= 15; ++i)
            c += QStringLiteral("Importe%1").arg(i);
        return c;
    }();
    return columnas;
}

} // namespace

// Each condition adds one placeholder, and its value is appended to p in the same order, so the
// positional binds line up. Code, activity type and activity number always filter.
std::vector<MovimientoLibro> LeerMovimientosLibro(BaseDatos& db, const LimitesLibro& limites,
                                                  const FiltroLibro& filtro) {
    QString sql = QStringLiteral("SELECT ") + QString::fromLatin1(kColumnasMovimiento) +
                  QStringLiteral(" FROM Movimientos WHERE Codigo = ? AND TipoActividad = ? AND "
                                 "NumeroActividad = ?");
    QVariantList p{limites.codigo, limites.tipoActividad, limites.actividad};
    // Without todasLasFechas, only entries dated from desde to hasta are read, with both ends
    // included by Between.
    if (!filtro.todasLasFechas) {
        sql += QStringLiteral(" AND Fecha Between ? And ?");
        p << limites.desde << limites.hasta;
    }
    // Empty filter texts and an absent concept add no condition.
    if (!filtro.tipoIG.isEmpty()) {
        sql += QStringLiteral(" AND TipoIG = ?");
        p += filtro.tipoIG;
    }
    if (!filtro.claseMov.isEmpty()) {
        sql += QStringLiteral(" AND ClaseMov = ?");
        p += filtro.claseMov;
    }
    if (limites.concepto) {
        sql += QStringLiteral(" AND NumConcepto = ?");
        p += *limites.concepto;
    }
    // A client or supplier chosen from its list is found by counter, whatever its NIF.
    if (limites.cliPro != 0) {
        sql += QStringLiteral(" AND ContadorClienteProveedor = ?");
        p += limites.cliPro;
    } else if (!limites.nif.isEmpty()) {
        sql += QStringLiteral(" AND NifClienteProveedor = ?");
        p += limites.nif;
    }
    // Without enOrden, rows come in whatever order the database returns.
    if (filtro.enOrden) sql += QStringLiteral(" ORDER BY Contador");
    std::vector<MovimientoLibro> movimientos;
    db.recorrerConsulta(sql, p, [&](const FilaConsulta& f) {
        // Each entry is built in its own slot in the vector; returning true lets the read go on to
        // the next row.
        MovimientoDeFila(f, movimientos.emplace_back());
        return true;
    });
    return movimientos;
}

// Rows are read in counter order, and anadir keeps the first client for a NIF, so among clients
// sharing a NIF the one with the lowest counter holds the NIF entry.
ClientesLibro ClientesLibro::Leer(BaseDatos& db, const QString& codigo) {
    ClientesLibro clientes;
    db.recorrerFilas(QStringLiteral("SELECT Contador, Nif, Nombre FROM ClientesProveedores WHERE "
                                    "Codigo = ? ORDER BY Contador"),
                     {codigo}, [&](const QVector<QVariant>& f) {
                         clientes.anadir(f[0].toLongLong(), f[1].toString(), f[2].toString());
                         return true;
                     });
    return clientes;
}

void ClientesLibro::anadir(qint64 contador, const QString& nif, const QString& nombre) {
    const ClienteLibro cliente{nif.trimmed(), nombre.trimmed()};
    // If a counter is read twice, the later client replaces the earlier one.
    porContador_.insert(contador, cliente);
    const QString clave = ClaveNif(nif);
    // Blank NIFs are not indexed, and a NIF already taken keeps its first client.
    if (!clave.isEmpty() && !porNif_.contains(clave)) porNif_.insert(clave, cliente);
}

std::optional<ClienteLibro> ClientesLibro::de(const MovimientoLibro& m) const {
    // A counter of zero means the entry has none; an unknown counter falls through to the NIF
    // lookup.
    if (m.contadorCliPro != 0)
        if (const auto it = porContador_.constFind(m.contadorCliPro); it != porContador_.constEnd())
            return *it;
    const QString clave = ClaveNif(m.nif);
    if (clave.isEmpty()) return std::nullopt;
    if (const auto it = porNif_.constFind(clave); it != porNif_.constEnd()) return *it;
    return std::nullopt;
}

AsientoRenta AsientoRentaDe(const MovimientoLibro& m) {
    AsientoRenta a;
    a.claseMov = m.claseMov;
    a.tipoIG = m.tipoIG;
    a.regimenIva = m.regimenIva;
    a.deducible1 = m.lineas[0].deducible;
    for (int l = 0; l < 3; ++l) {
        // A line counts for IRPF when its trimmed text is "Sí" in any case; anything else,
        // including empty, is false.
        a.irpf[l] = m.lineas[l].irpf.trimmed().compare(u"Sí", Qt::CaseInsensitive) == 0;
        a.bases[l] = m.lineas[l].base;
        a.deducibles[l] = m.lineas[l].deducible;
        // A line's quota is its VAT plus its equivalence surcharge, e.g. 21.00 + 5.20 = 26.20.
        a.cuotas[l] = m.lineas[l].cuotaIva + m.lineas[l].cuotaEquivalencia;
    }
    a.importeFactura = m.importeFactura;
    a.retencion = m.retencion;
    return a;
}

int TrimestreLibro(const QDate& fecha) {
    // Month 11 gives (11 - 1) / 3 + 1 = 4, so year Y gives Y * 10 + 4.
    return fecha.year() * 10 + (fecha.month() - 1) / 3 + 1;
}

QString TituloTrimestre(int trimestre) {
    static const char* const kOrdinales[] = {"1.er", "2.º", "3.er", "4.º"};
    // The last digit picks the ordinal, held to 1 to 4. The rest is the year, which is added only
    // when it differs from kAnyoFiscal.
    const int t = std::clamp(trimestre % 10, 1, 4);
    QString titulo = QStringLiteral("Total ") + QString::fromUtf8(kOrdinales[t - 1]) +
                     QStringLiteral(" trimestre");
    if (trimestre / 10 != kAnyoFiscal) titulo += u' ' + QString::number(trimestre / 10);
    return titulo;
}

QString TextoMedioCobro(const QString& codigo) {
    // The list alternates label and code, split on '|', and is read once per run. A trailing odd
    // item is skipped by the i + 1 < size test.
    static const QStringList p = AsignaListaMov(QStringLiteral("MEDIOCRITERIOCAJA")).split(u'|');
    for (int i = 0; i + 1 < p.size(); i += 2)
        if (p[i + 1].trimmed() == codigo.trimmed()) return p[i].trimmed();
    // An unknown code prints as the code itself.
    return codigo.trimmed();
}

bool CrearLibroRegistro() {
    // Any table left by an earlier run is dropped first.
    if (ExisteTabla(DbTemporal, kTablaLibro)) BorrarTabla(DbTemporal, kTablaLibro);
    // The rows of other runs in a table that could not be dropped are never read: every run reads
    // its own Id.
    if (ExisteTabla(DbTemporal, kTablaLibro)) return true;
    // Creates the table through ConReintento; if that fails, the table definitions are refreshed.
    // The result says whether the table was made.
    const bool hecha = ConReintento(QStringLiteral("Rutinas Generales"),
                                    QStringLiteral("CrearLibroRegistro%()"), kTablaLibro,
                                    [] { CrearTablaTrabajo(DbTemporal, kTablaLibro); });
    if (!hecha) DbTemporal.tableDefs().refresh();
    return hecha;
}

QString NuevoIdLibro() {
    // The scratch database is this running copy's own: the moment and a counter of the copy
    // tell its runs apart, even two in one millisecond.
    static QAtomicInteger<quint32> ejecuciones;
    // The milliseconds in base 36, a dash, then the run counter in base 36; for example, a counter
    // of 36 gives "10".
    return QString::number(QDateTime::currentMSecsSinceEpoch(), 36) + u'-' +
           QString::number(++ejecuciones, 36);
}

void GrabarFilasLibro(BaseDatos& db, const QString& id, const std::vector<FilaLibro>& filas) {
    // All rows go in one transaction through one prepared insert.
    EnTransaccion(Espacio(), [&] {
        InsercionFilas fila = db.prepararInsercion(kTablaLibro, ColumnasEscritas());
        // The columns by their place in ColumnasEscritas; what a row leaves unset stays Null.
        int c = 0;
        const auto texto = [&](const QString& t) {
            if (!t.isEmpty()) fila.ponerTexto(c, t);
            ++c;
        };
        const auto importe = [&](const std::optional<Importe>& i) {
            if (i) fila.ponerImporte(c, *i);
            ++c;
        };
        const auto fecha = [&](const std::optional<QDate>& f) {
            if (f) fila.ponerFecha(c, *f);
            ++c;
        };
        for (const FilaLibro& f : filas) {
            // Each row restarts at column 0 with the Id. Movimiento and Trimestre are always set,
            // and every other column goes through the helpers, in ColumnasEscritas order.
            c = 0;
            texto(id);
            fila.ponerEntero(c++, f.movimiento);
            fila.ponerEntero(c++, f.trimestre);
            fecha(f.fecha);
            fecha(f.fechaFactura);
            texto(f.numero);
            texto(f.serieFactura);
            texto(f.numeroFactura);
            texto(f.nif);
            texto(f.nombre);
            importe(f.importeFactura);
            importe(f.retencion);
            importe(f.baseImponible);
            importe(f.porcentajeIva);
            importe(f.cuotaIva);
            texto(f.ivaDeducible);
            importe(f.porcentajeEquiva);
            importe(f.cuotaEquivalencia);
            texto(f.concepto);
            texto(f.comentario);
            fecha(f.fechaCobro);
            importe(f.importeCobro);
            texto(f.medioCobro);
            texto(f.cuentaCobro);
            // f.importes fills the Importe columns in order, after CuentaCobro.
            for (const std::optional<Importe>& i : f.importes)
                importe(i);
            fila.insertar();
        }
    });
}

// The caller binds the run's Id to the single placeholder. Rows come back in Contador order, and
// columnas must name columns of LibroRegistro.
QString ConsultaFilasLibro(const QStringList& columnas) {
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM LibroRegistro WHERE Id = ? ORDER BY Contador");
}
