#include "utilities/traspaso_contribuyente.h"

#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "core/rutinas_prot.h"
#include "core/rutinas_tablas.h"
#include "platform/db/errores_jet.h"
#include "platform/report/fila.h"
#include "platform/text/formato.h"
#include "taxpayers/amortizacion.h"
#include "taxpayers/entrada_datos.h"
#include "utilities/fichero_codigo_asc.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

namespace {

const QString kCodigo = QStringLiteral("Codigo");
const QString kContador = QStringLiteral("Contador");

bool Es(const QString& a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool EsNumerico(int tipo) {
    return tipo >= TipoCampo::SiNo && tipo <= TipoCampo::Doble;
}

// A rolled-back code with the reason.
struct CodigoRechazado {
    QString motivo;
};

// The errors of a value its field cannot take: beyond its range, longer than it, of another
// kind, or empty where it wants a text.
bool ValorNoAdmitido(const ErrorSistema& e) {
    using namespace ErroresJet;
    return e.numero() == DesbordamientoNumerico || e.numero() == CampoDemasiadoPequeno ||
           e.numero() == ConversionTipo || e.numero() == LongitudCero;
}

// A value of last year that a field cannot hold refuses the code, as the exchange import
// refuses a file: the table and the field are named.
[[noreturn]] void RechazarValor(const QString& tabla, const QString& campo) {
    throw CodigoRechazado{QStringLiteral("en la tabla ") + tabla + QStringLiteral(", ") +
                          FicheroCodigoASC::ValorNoValido(campo)};
}

// A row of a table of this year, field by field in the table's order, found by name too.
class FilaDestino {
public:
    FilaDestino(const QString& tabla, const QList<Campo>& campos) : tabla_(tabla) {
        for (const Campo& c : campos)
            campos_ << c.definicion();
        for (int i = 0; i < campos_.size(); ++i) {
            posicion_.insert(campos_[i].nombre.toLower(), i);
            vacios_ << ValorVacioCampo(campos_[i]);
        }
        valores_.resize(campos_.size());
    }
    int indice(const QString& campo) const { return posicion_.value(campo.toLower(), -1); }
    bool tiene(const QString& campo) const { return indice(campo) >= 0; }
    QVariant& operator[](const QString& campo) { return valores_[indice(campo)]; }
    QVariant& operator[](int i) { return valores_[i]; }
    const QList<DefinicionCampo>& campos() const { return campos_; }
    void vaciar() { valores_.fill(QVariant()); }
    QStringList nombres() const {
        QStringList r;
        for (const DefinicionCampo& c : campos_)
            r << c.nombre;
        return r;
    }
    // What is still Null takes the field's empty value, and the row is written.
    void insertar(InsercionFilas& insercion) {
        for (int i = 0; i < campos_.size(); ++i) {
            const QVariant& v = valores_[i].isNull() ? vacios_[i] : valores_[i];
            const int tipo = campos_[i].tipo;
            try {
                // The usual kinds straight to the statement, without a variant normalised for each.
                if (v.isNull())
                    insercion.ponerNulo(i);
                else if (tipo == TipoCampo::Moneda && v.metaType() == QMetaType::fromType<Importe>())
                    insercion.ponerImporte(i, v.value<Importe>());
                else if (tipo == TipoCampo::Moneda && v.typeId() == QMetaType::Int && v.toInt() == 0)
                    insercion.ponerImporte(i, Importe());
                else if ((tipo == TipoCampo::Texto || tipo == TipoCampo::Memo) &&
                         v.typeId() == QMetaType::QString)
                    insercion.ponerTexto(i, v.toString());
                else if (tipo == TipoCampo::Fecha && v.typeId() == QMetaType::QDate)
                    insercion.ponerFecha(i, v.toDate());
                else
                    insercion.ponerValor(i, v);
            } catch (const ErrorSistema& e) {
                if (!ValorNoAdmitido(e))
                    throw;
                RechazarValor(tabla_, campos_[i].nombre);
            }
        }
        insercion.insertar();
    }

private:
    QString tabla_;
    QList<DefinicionCampo> campos_;
    QHash<QString, int> posicion_;
    QVector<QVariant> vacios_; // what IniCamposRegistro gives each field
    QVector<QVariant> valores_;
};

// The fields of this year's table that last year's also has, for the select of its rows.
QStringList CamposComunes(const DefinicionTabla& destino, const DefinicionTabla& origen) {
    QSet<QString> deOrigen;
    for (const Campo& c : origen.fields())
        deOrigen.insert(c.name().toLower());
    QStringList r;
    for (const Campo& c : destino.fields())
        if (deOrigen.contains(c.name().toLower()))
            r << c.name();
    return r;
}

QString ListaSql(const QStringList& campos) {
    QStringList r;
    for (const QString& c : campos)
        r << u'[' + c + u']';
    return r.join(QStringLiteral(", "));
}

// Last year's rows of a table: "SELECT" the columns "FROM" the table and the rest of the
// statement, each value read as its field's kind. A stored value its field cannot hold (a damaged
// file) refuses the code: the columns are read again one by one to name it.
void RecorrerAnterior(const BaseDatos& db, const QString& tabla, const QStringList& columnas,
                      const QString& resto, const QVariantList& parametros,
                      const std::function<bool(const QVector<QVariant>&)>& alLeer) {
    const QString desde = QStringLiteral(" FROM [") + tabla + u']' + resto;
    bool enFila = false;
    try {
        db.recorrerFilas(QStringLiteral("SELECT ") + ListaSql(columnas) + desde, parametros,
                         [&](const QVector<QVariant>& f) {
                             enFila = true;
                             const bool seguir = alLeer(f);
                             enFila = false;
                             return seguir;
                         });
    } catch (const ErrorSistema& e) {
        if (enFila || !ValorNoAdmitido(e))
            throw;
        for (const QString& c : columnas) {
            try {
                db.recorrerFilas(QStringLiteral("SELECT ") + ListaSql({c}) + desde, parametros,
                                 [](const QVector<QVariant>&) { return true; });
            } catch (const ErrorSistema& deColumna) {
                if (ValorNoAdmitido(deColumna))
                    RechazarValor(tabla, c);
                throw;
            }
        }
        throw;
    }
}

// The extra condition of a table's rows, beside the code.
QString CondicionTabla(const QString& tabla) {
    if (Es(tabla, u"Incidencias") || Es(tabla, u"ConceptosCliente"))
        return QStringLiteral(" AND Asesor = 0");
    if (Es(tabla, u"Bienes Inversion"))
        return QStringLiteral(" AND FechaBaja Is Null");
    return QString();
}

// Module fields of a VAT row of an activity that leaves objective estimation.
bool CampoModuloIva(const QString& campo, bool& texto) {
    static const QRegularExpression definicion(QStringLiteral("^Definicion[1-7]$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression modulo(
        QStringLiteral("^(Unidad|Precio|Rendimiento|UnidadRegularizada)[1-7]$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trimestre(
        QStringLiteral("^(LoteriaTrimestre|IngresosTrimestre|DiasTrimestre|CuotaTrimestre)[1-4]$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression otros(
        QStringLiteral("^(RendimientoPrevio|CuotaDevengada[1-3])$"),
        QRegularExpression::CaseInsensitiveOption);
    texto = definicion.match(campo).hasMatch();
    return texto || modulo.match(campo).hasMatch() || trimestre.match(campo).hasMatch() ||
           otros.match(campo).hasMatch();
}

QString Texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

std::optional<QDate> Fecha(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    const QDate d = v.toDate();
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// The rules of the new year on a copied row of that table; false drops the row.
bool ReglaDeTabla(const QString& tabla, FilaDestino& fila, const QVector<QVariant>& origen) {
    const auto anterior = [&](const char* campo) {
        const int i = fila.indice(QString::fromUtf8(campo));
        return i < 0 ? QVariant() : origen[i];
    };
    if (Es(tabla, u"Perceptores190")) {
        for (const char* campo : {"SituacionFamiliar", "Discapacidad", "TipoContrato"}) {
            const QString nombre = QString::fromLatin1(campo);
            if (!fila.tiene(nombre))
                continue;
            const QVariant v = anterior(campo);
            bool numero = false;
            const double d = v.isNull() ? 0 : v.toString().trimmed().replace(u',', u'.').toDouble(&numero);
            if (numero && !(d > -32769 && d < 32768))
                RechazarValor(tabla, nombre);
            fila[nombre] = numero ? static_cast<qint16>(d) : 0;
        }
    } else if (Es(tabla, u"Modulos Empresariales")) {
        if (fila.tiene(QStringLiteral("Exceso")))
            fila[QStringLiteral("Exceso")] = 0;
        if (EpigrafeSaleDeModulos(Texto(anterior("Epigrafe"))))
            return false;
    } else if (Es(tabla, u"Socios")) {
        if (fila.tiene(QStringLiteral("BancoIBAN")) &&
            Texto(fila[QStringLiteral("BancoIBAN")]).trimmed().isEmpty()) {
            const QString cuenta = Texto(anterior("BancoEntidad")).trimmed() +
                                   Texto(anterior("BancoOficina")).trimmed() +
                                   Texto(anterior("BancoDC")).trimmed() +
                                   Texto(anterior("BancoCuenta")).trimmed();
            const QString iban = ValidarIBAN(QStringLiteral("ES"), cuenta);
            fila[QStringLiteral("BancoIBAN")] = iban.isEmpty() ? QStringLiteral(" ") : iban;
        }
    } else if (Es(tabla, u"Iva")) {
        if (EpigrafeSaleDeModulos(Texto(anterior("Epigrafe")))) {
            if (fila.tiene(QStringLiteral("Regimen")))
                fila[QStringLiteral("Regimen")] = QStringLiteral("G");
            for (int i = 0; i < fila.campos().size(); ++i) {
                bool texto = false;
                if (!CampoModuloIva(fila.campos()[i].nombre, texto))
                    continue;
                fila[i] = texto ? ValorVacioCampo(fila.campos()[i], TextoInicial::Vacio)
                                : QVariant(0);
            }
        }
    } else if (Es(tabla, u"Bienes Inversion")) {
        BienAnterior b;
        b.tipoInmovilizado = Texto(anterior("TipoInmovilizado"));
        b.fechaUtilizacion = Fecha(anterior("FechaUtilizacion"));
        b.tipoAmortizacion = Texto(anterior("TipoAmortizacion"));
        b.valorCompra = Informes::ImporteDeValor(anterior("ValorCompra"));
        b.porcentaje = Informes::ImporteDeValor(anterior("PorcentajeAmortizacion"));
        b.anios = Informes::ImporteDeValor(anterior("Años"));
        b.valorResidual = Informes::ImporteDeValor(anterior("ValorResidual"));
        b.amortizacionAnual = Informes::ImporteDeValor(anterior("AmortizacionAnual"));
        b.amortizacionAntes = Informes::ImporteDeValor(anterior("AmortizacionAntes"));
        const AmortizacionNueva n = AmortizacionDelNuevoAnio(b);
        const auto poner = [&](const QString& campo, const QVariant& v) {
            if (fila.tiene(campo))
                fila[campo] = v;
        };
        if (n.fechaFin)
            poner(QStringLiteral("FechaFinAmortizacion"), *n.fechaFin);
        poner(QStringLiteral("AmortizacionAnual"), QVariant::fromValue(n.anual));
        poner(QStringLiteral("AmortizacionAntes"), QVariant::fromValue(n.antes));
        poner(QStringLiteral("AmortizacionTotal"), QVariant::fromValue(n.total));
        poner(QStringLiteral("AmortizacionFiscal"), QVariant::fromValue(n.fiscal));
        poner(QStringLiteral("AmortizacionMinima"), QVariant::fromValue(n.minima));
        static const char* const kMeses[] = {
            "ImporteEnero", "ImporteFebrero", "ImporteMarzo",     "ImporteAbril",
            "ImporteMayo",  "ImporteJunio",   "ImporteJulio",     "ImporteAgosto",
            "ImporteSetiembre", "ImporteOctubre", "ImporteNoviembre", "ImporteDiciembre"};
        for (size_t m = 0; m < 12; ++m)
            poner(QString::fromLatin1(kMeses[m]), QVariant::fromValue(n.meses[m]));
    }
    return true;
}

// A record an entry of the year points to: its counter, what identifies it (the epigraph of an
// activity; the NIF of a client or supplier, or its name when it has none), the whole record,
// and how the user knows it ("de la actividad 721 TAXI").
struct Registro {
    qint64 contador = 0;
    QString clave;
    QStringList entero; // every field compared, kept apart: a typed "|" joins nothing
    QString nombre;
};

QString Normal(const QVariant& v) {
    return Texto(v).trimmed().toUpper();
}

// The activity kinds of an entry and the table each names.
struct TablaActividad {
    QString tipo;
    QString tabla;
};
const QList<TablaActividad>& TablasActividad() {
    static const QList<TablaActividad> tablas = {
        {QStringLiteral("D"), QStringLiteral("Actividades Directas")},
        {QStringLiteral("E"), QStringLiteral("Modulos Empresariales")},
        {QStringLiteral("A"), QStringLiteral("Modulos Agrarios")}};
    return tablas;
}

// The activities of the code by kind, and its clients and suppliers.
struct RegistrosDelAnio {
    QHash<QString, QList<Registro>> actividades;
    QList<Registro> clientes;
};

RegistrosDelAnio LeerRegistros(const BaseDatos& datos, const QString& codigo) {
    RegistrosDelAnio r;
    for (const TablaActividad& t : TablasActividad()) {
        QList<Registro>& lista = r.actividades[t.tipo];
        datos.recorrerFilas(QStringLiteral("SELECT Contador, Epigrafe, Descripcion, Domicilio, "
                                           "CodigoPostal, Poblacion, Provincia FROM [") +
                                t.tabla + QStringLiteral("] WHERE Codigo = ? ORDER BY Contador"),
                            {codigo}, [&](const QVector<QVariant>& f) {
                                QStringList todo;
                                for (int i = 1; i < f.size(); ++i)
                                    todo << Normal(f[i]);
                                const QString nombre =
                                    Texto(f[1]).trimmed() + u' ' + Texto(f[2]).trimmed();
                                lista.append({f[0].toLongLong(), Normal(f[1]), todo,
                                              QStringLiteral("de la actividad ") + nombre.trimmed()});
                                return true;
                            });
    }
    datos.recorrerFilas(
        QStringLiteral("SELECT Contador, Nif, Nombre FROM ClientesProveedores WHERE Codigo = ? "
                       "ORDER BY Contador"),
        {codigo}, [&](const QVector<QVariant>& f) {
            const QString nif = Normal(f[1]);
            const QString nombre = Texto(f[1]).trimmed() + u' ' + Texto(f[2]).trimmed();
            r.clientes.append({f[0].toLongLong(),
                               nif.isEmpty() ? QStringLiteral("NOMBRE ") + Normal(f[2]) : nif,
                               {nif, Normal(f[2])},
                               QStringLiteral("del cliente o proveedor ") + nombre.trimmed()});
            return true;
        });
    return r;
}

// The record of after the transfer that is the one an entry pointed to before it: the only one
// of its epigraph or NIF, or among several the one that is the whole same record. Nothing when
// none is, or when several share the epigraph or NIF and none is the same record (repetido).
std::optional<qint64> MismoRegistro(const Registro& antes, const QList<Registro>& despues,
                                    bool& repetido) {
    QList<Registro> mismos;
    for (const Registro& r : despues)
        if (r.clave == antes.clave)
            mismos << r;
    repetido = false;
    if (mismos.isEmpty())
        return std::nullopt;
    if (mismos.size() == 1)
        return mismos.first().contador;
    QList<Registro> enteros;
    for (const Registro& r : mismos)
        if (r.entero == antes.entero)
            enteros << r;
    // Records alike in all are one to whoever reads the books: its own counter when it is among
    // them.
    for (const Registro& r : enteros)
        if (r.contador == antes.contador)
            return r.contador;
    if (!enteros.isEmpty())
        return enteros.first().contador;
    repetido = true;
    return std::nullopt;
}

// What the entries of the year point to, read before the transfer replaces the records.
struct MovimientosDelAnio {
    struct Movimiento {
        qint64 contador;
        QString tipo;
        qint64 actividad;
        qint64 cliente;
    };
    QList<Movimiento> movimientos;
    RegistrosDelAnio registros;
};

MovimientosDelAnio LeerMovimientos(const BaseDatos& datos, const QString& codigo) {
    MovimientosDelAnio r;
    datos.recorrerFilas(QStringLiteral("SELECT Contador, TipoActividad, NumeroActividad, "
                                       "ContadorClienteProveedor FROM Movimientos WHERE Codigo = ? "
                                       "ORDER BY Contador"),
                        {codigo}, [&](const QVector<QVariant>& f) {
                            r.movimientos.append({f[0].toLongLong(), Normal(f[1]),
                                                  f[2].toLongLong(), f[3].toLongLong()});
                            return true;
                        });
    if (!r.movimientos.isEmpty())
        r.registros = LeerRegistros(datos, codigo);
    return r;
}

const Registro* Buscar(const QList<Registro>& lista, qint64 contador) {
    for (const Registro& r : lista)
        if (r.contador == contador)
            return &r;
    return nullptr;
}

// Every entry of the year pointed again at its own activity and client among the records the
// transfer left, found by epigraph and NIF. An entry whose activity or client the transfer
// takes away, or makes ambiguous, refuses the code naming it; so does one that already pointed
// to nothing, which the new records would otherwise take in.
void ReasignarMovimientos(BaseDatos& datos, const QString& codigo, const MovimientosDelAnio& antes) {
    if (antes.movimientos.isEmpty())
        return;
    const RegistrosDelAnio despues = LeerRegistros(datos, codigo);
    const auto rechazar = [](const Registro& r, bool repetido) {
        throw CodigoRechazado{QStringLiteral("tiene movimientos de 2016 ") + r.nombre +
                              (repetido ? QStringLiteral(", que tras el traspaso está más de una vez")
                                        : QStringLiteral(", que tras el traspaso ya no estaría"))};
    };
    QHash<QString, qint64> actividades; // "tipo|contador" of before -> counter of after
    QHash<qint64, qint64> clientes;
    for (const MovimientosDelAnio::Movimiento& m : antes.movimientos) {
        const QString clave = m.tipo + u'|' + QString::number(m.actividad);
        // An entry of no known kind names no activity to keep.
        if (!antes.registros.actividades.contains(m.tipo))
            actividades.insert(clave, m.actividad);
        if (!actividades.contains(clave)) {
            const Registro* r = Buscar(antes.registros.actividades.value(m.tipo), m.actividad);
            if (!r)
                throw CodigoRechazado{QStringLiteral("tiene movimientos de 2016 sin actividad")};
            bool repetido = false;
            const auto nuevo = MismoRegistro(*r, despues.actividades.value(m.tipo), repetido);
            if (!nuevo)
                rechazar(*r, repetido);
            actividades.insert(clave, *nuevo);
        }
        if (m.cliente != 0 && !clientes.contains(m.cliente)) {
            const Registro* r = Buscar(antes.registros.clientes, m.cliente);
            if (!r)
                throw CodigoRechazado{QStringLiteral(
                    "tiene movimientos de 2016 de un cliente o proveedor que no existe")};
            bool repetido = false;
            const auto nuevo = MismoRegistro(*r, despues.clientes, repetido);
            if (!nuevo)
                rechazar(*r, repetido);
            clientes.insert(m.cliente, *nuevo);
        }
    }
    for (const MovimientosDelAnio::Movimiento& m : antes.movimientos) {
        const qint64 actividad = actividades.value(m.tipo + u'|' + QString::number(m.actividad));
        const qint64 cliente = m.cliente == 0 ? 0 : clientes.value(m.cliente);
        if (actividad == m.actividad && cliente == m.cliente)
            continue;
        datos.execute(QStringLiteral("UPDATE Movimientos SET NumeroActividad = ?, "
                                     "ContadorClienteProveedor = ? WHERE Codigo = ? AND Contador = ?"),
                      {actividad, cliente, codigo, m.contador});
    }
}

// Copies the code's rows of one table of last year's data database into this year's.
void CopiarTabla(BaseDatos& datos, const BaseDatos& datosAnt, const QString& tabla,
                 const QString& codigo, FicherosTraspaso modo) {
    const DefinicionTabla destino = datos.tableDefs().item(tabla);
    const DefinicionTabla origen = datosAnt.tableDefs().item(tabla);
    const QString nombre = destino.name(); // this year's spelling, the one the statements use
    const QString clave = CodigoEnTabla(nombre, codigo);
    const bool anadir = modo == FicherosTraspaso::Solo347; // only clients, added to this year's
    if (!anadir)
        datos.execute(QStringLiteral("DELETE FROM [") + nombre +
                          QStringLiteral("] WHERE Codigo = ?") + CondicionTabla(nombre),
                      {clave});

    // In the 347 mode, the clients and suppliers the code already has: by NIF, or by name
    // for those without one, so that a second run adds none again.
    const auto clienteUnico = [](const QVariant& nif, const QVariant& nombre) -> QString {
        const QString n = Texto(nif).trimmed().toUpper();
        return n.isEmpty() ? QStringLiteral("NOMBRE ") + Texto(nombre).trimmed().toUpper() : n;
    };
    QSet<QString> nifs;
    if (anadir) {
        datos.recorrerFilas(QStringLiteral("SELECT Nif, Nombre FROM [") + nombre +
                                QStringLiteral("] WHERE Codigo = ?"),
                            {clave}, [&](const QVector<QVariant>& f) {
                                nifs.insert(clienteUnico(f[0], f[1]));
                                return true;
                            });
    }
    // The year's disposed goods stay: last year's row of the same good is not carried again
    // beside it.
    const bool bienes = Es(nombre, u"Bienes Inversion");
    const auto bien = [](const QVariant& descripcion, const QVariant& fecha,
                         const QVariant& valor) -> QString {
        return Texto(descripcion).trimmed().toUpper() + u'|' +
               (fecha.isNull() ? QString() : fecha.toDate().toString(Qt::ISODate)) + u'|' +
               (valor.isNull() ? QString() : Informes::ImporteDeValor(valor).texto());
    };
    QHash<QString, int> dadosDeBaja;
    if (!anadir && bienes)
        datos.recorrerFilas(QStringLiteral("SELECT Descripcion, FechaCompra, ValorCompra FROM "
                                           "[Bienes Inversion] WHERE Codigo = ?"),
                            {clave}, [&](const QVector<QVariant>& f) {
                                ++dadosDeBaja[bien(f[0], f[1], f[2])];
                                return true;
                            });

    FilaDestino fila(nombre, destino.fields());
    // Counters of the code's rows this year keeps (its disposed goods): a copy that meets one
    // is numbered anew.
    QSet<qint64> ocupados;
    if (!anadir && fila.tiene(kContador))
        datos.recorrerFilas(QStringLiteral("SELECT Contador FROM [") + nombre +
                                QStringLiteral("] WHERE Codigo = ?"),
                            {clave}, [&](const QVector<QVariant>& f) {
                                ocupados.insert(f[0].toLongLong());
                                return true;
                            });
    const QStringList comunes = CamposComunes(destino, origen);
    QString condicion = QStringLiteral(" WHERE Codigo = ?") + CondicionTabla(nombre);
    if (anadir)
        condicion += QStringLiteral(" AND (VolumenCompras <> 0 Or VolumenVentas <> 0)");
    InsercionFilas insercion = datos.prepararInsercion(nombre, fila.nombres());
    // How each column is carried, worked out once for all the rows.
    enum class Copia { Valor, Contador, Cero };
    QVector<int> posiciones;
    QVector<Copia> copias;
    for (const QString& c : comunes) {
        const int p = fila.indice(c);
        const DefinicionCampo& campo = fila.campos()[p];
        posiciones << p;
        copias << (Es(campo.nombre, kContador)                                        ? Copia::Contador
                   : EsNumerico(campo.tipo) && !CampoAceptadoTE(nombre, campo.nombre) ? Copia::Cero
                                                                                       : Copia::Valor);
    }
    // Last year's values at the places of this year's fields.
    QVector<QVariant> valores(fila.campos().size());
    RecorrerAnterior(datosAnt, nombre, comunes, condicion, {clave}, [&](const QVector<QVariant>& f) {
        fila.vaciar();
        valores.fill(QVariant());
        for (int i = 0; i < f.size(); ++i) {
            const int p = posiciones[i];
            valores[p] = f[i];
            if (f[i].isNull())
                continue;
            switch (copias[i]) {
            case Copia::Contador:
                // The entries of the year find their activity and client by it.
                if (!anadir && !ocupados.contains(f[i].toLongLong()))
                    fila[p] = f[i];
                break;
            case Copia::Cero:
                fila[p] = 0;
                break;
            case Copia::Valor:
                fila[p] = f[i];
                break;
            }
        }
        fila[kCodigo] = clave;
        const auto anterior = [&](const char* campo) {
            const int i = fila.indice(QString::fromLatin1(campo));
            return i < 0 ? QVariant() : valores[i];
        };
        if (anadir) {
            const QString unico = clienteUnico(anterior("Nif"), anterior("Nombre"));
            if (nifs.contains(unico))
                return true;
            nifs.insert(unico);
        }
        if (!dadosDeBaja.isEmpty()) {
            int& baja = dadosDeBaja[bien(anterior("Descripcion"), anterior("FechaCompra"),
                                         anterior("ValorCompra"))];
            if (baja > 0) {
                --baja;
                return true;
            }
        }
        if (ReglaDeTabla(nombre, fila, valores))
            fila.insertar(insercion);
        return true;
    });
}

// Last year's module activities of the epigraphs that leave objective estimation, each added as
// a direct-estimation activity of its own unless the code already had that same activity (the
// whole of it, not its epigraph alone: two shops of one epigraph are two activities) among its
// direct ones before this step, as an earlier transfer leaves them.
void CambioDeActividad(BaseDatos& datos, const BaseDatos& datosAnt, const QString& codigo) {
    if (codigo.trimmed().isEmpty())
        return;
    const QString tabla = QStringLiteral("Actividades Directas");
    const QStringList copiados = {QStringLiteral("Epigrafe"),     QStringLiteral("Descripcion"),
                                  QStringLiteral("Domicilio"),    QStringLiteral("CodigoPostal"),
                                  QStringLiteral("Poblacion"),    QStringLiteral("Provincia")};
    const auto entera = [](const QVector<QVariant>& f) {
        QStringList r;
        for (const QVariant& v : f)
            r << Texto(v).trimmed().toUpper();
        return r;
    };
    QHash<QStringList, int> existentes; // each whole activity, as many times as the code has it
    datos.recorrerFilas(QStringLiteral("SELECT ") + ListaSql(copiados) +
                            QStringLiteral(" FROM [Actividades Directas] WHERE Codigo = ?"),
                        {codigo}, [&](const QVector<QVariant>& f) {
                            ++existentes[entera(f)];
                            return true;
                        });
    FilaDestino fila(tabla, datos.tableDefs().item(tabla).fields());
    InsercionFilas insercion = datos.prepararInsercion(tabla, fila.nombres());
    RecorrerAnterior(
        datosAnt, QStringLiteral("Modulos Empresariales"), copiados,
        QStringLiteral(" WHERE Codigo = ? ORDER BY Contador"), {codigo},
        [&](const QVector<QVariant>& f) {
            const QString epigrafe = Texto(f[0]);
            if (!EpigrafeSaleDeModulos(epigrafe))
                return true;
            int& ya = existentes[entera(f)];
            if (ya > 0) {
                --ya;
                return true;
            }
            fila.vaciar();
            fila[kCodigo] = codigo;
            fila[QStringLiteral("TipoActividad")] = QStringLiteral("E");
            for (int i = 0; i < copiados.size(); ++i)
                fila[copiados[i]] = Texto(f[i]);
            fila[QStringLiteral("Regimen")] = QStringLiteral("S");
            fila[QStringLiteral("CoeficienteGastos")] = QVariant::fromValue(Importe::desdeEntero(5));
            fila[QStringLiteral("RegimenIVA")] = QStringLiteral("G");
            fila.insertar(insercion);
            return true;
        });
}

// Last year's Contribuyentes row of the code, added when this year has none; a row of this year
// is never overwritten.
void AnadirContribuyente(BaseDatos& general, const BaseDatos& generalAnt, const QString& codigo) {
    const QString tabla = QStringLiteral("Contribuyentes");
    if (general.contarFilas(QStringLiteral("SELECT Codigo FROM Contribuyentes WHERE Codigo = ?"),
                            {codigo}) > 0)
        return;
    const DefinicionTabla destino = general.tableDefs().item(tabla);
    const QStringList comunes = CamposComunes(destino, generalAnt.tableDefs().item(tabla));
    FilaDestino fila(tabla, destino.fields());
    InsercionFilas insercion = general.prepararInsercion(tabla, fila.nombres());
    RecorrerAnterior(generalAnt, tabla, comunes, QStringLiteral(" WHERE Codigo = ?"), {codigo},
                     [&](const QVector<QVariant>& f) {
                         fila.vaciar();
                         for (int i = 0; i < f.size(); ++i)
                             fila[comunes[i]] = f[i];
                         fila[kCodigo] = codigo;
                         fila.insertar(insercion);
                         return false;
                     });
}

// The tables a transfer walks: the taxpayer's own tables first, then the others of last year's
// data database (those this program keeps outside the taxpayer's list).
QStringList TablasRecorridas(const BaseDatos& datosAnt) {
    QStringList r;
    for (const TablaContribuyente& t : TablasDeContribuyente())
        if (!t.general)
            r << t.tabla;
    const ColeccionTablas tablas = datosAnt.tableDefs();
    for (int i = 0; i < tablas.count(); ++i) {
        const DefinicionTabla t = tablas.item(i);
        if (t.attributes() != 0)
            continue;
        bool esta = false;
        for (const QString& n : r)
            esta = esta || Es(n, t.name());
        if (!esta)
            r << t.name();
    }
    return r;
}

} // namespace

EjercicioAnterior::EjercicioAnterior(const QString& pathDatos) {
    general_ = espacio_.openDatabase(RutaGeneral(pathDatos), false, true, ConectarConClave());
    datos_ = espacio_.openDatabase(RutaDatos(pathDatos), false, true, ConectarConClave());
}

EjercicioAnterior::~EjercicioAnterior() {
    espacio_.close();
}

QString EjercicioAnterior::RutaGeneral(const QString& pathDatos) {
    return RutaFichero(pathDatos, QStringLiteral("GEN15.MDB"));
}

QString EjercicioAnterior::RutaDatos(const QString& pathDatos) {
    return RutaFichero(pathDatos, QStringLiteral("RUK15.MDB"));
}

bool EsFicheroJet(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray cabecera = f.read(32);
    return cabecera.mid(4, 15) == "Standard Jet DB" || cabecera.mid(4, 15) == "Standard ACE DB";
}

bool TablaAceptadaTE(const QString& tabla, FicherosTraspaso modo) {
    for (const char* excluida : {"CodigosTraspasados", "Cabeceras", "Lineas", "Liquidaciones",
                                 "Movimientos", "ClaseMovimientos"})
        if (Es(tabla, QString::fromLatin1(excluida)))
            return false;
    return modo == FicherosTraspaso::Todos || Es(tabla, u"ClientesProveedores");
}

bool CampoAceptadoTE(const QString& tabla, const QString& campo) {
    struct Conservados {
        const char* tabla;
        QStringList campos;
    };
    static const QList<Conservados> kConservados = {
        {"Actividades Directas", {QStringLiteral("COEFICIENTEGASTOS")}},
        {"ClientesProveedores", {QStringLiteral("PORCENTAJEIVA"), QStringLiteral("PORCENTAJERECARGO")}},
        {"Socios", {QStringLiteral("PORCENTAJEPARTICIPACION")}},
        {"Iva",
         {QStringLiteral("PORCENTAJEREGIMENSIMPLIFICADO"), QStringLiteral("PORCENTAJETRIMESTRE"),
          QStringLiteral("INDICETEMPORADA"), QStringLiteral("DIASTEMPORADA"),
          QStringLiteral("UNIDAD1"), QStringLiteral("UNIDAD2"), QStringLiteral("UNIDAD3"),
          QStringLiteral("UNIDAD4"), QStringLiteral("UNIDAD5"), QStringLiteral("UNIDAD6"),
          QStringLiteral("UNIDAD7")}},
        {"Modulos Empresariales",
         {QStringLiteral("UNIDAD1"), QStringLiteral("UNIDAD2"), QStringLiteral("UNIDAD3"),
          QStringLiteral("UNIDAD4"), QStringLiteral("UNIDAD5"), QStringLiteral("UNIDAD6"),
          QStringLiteral("UNIDAD7")}},
        {"Bienes Inversion",
         {QStringLiteral("VALORCOMPRA"), QStringLiteral("PORCENTAJEAMORTIZACION"),
          QStringLiteral("AÑOS"), QStringLiteral("VALORRESIDUAL")}},
        {"Perceptores190",
         {QStringLiteral("AÑONACIMIENTO"), QStringLiteral("EJERCICIODEVENGO"),
          QStringLiteral("HIJOSMENOR3"), QStringLiteral("HIJOSMENOR3PARTEENTERA"),
          QStringLiteral("HIJOSRESTO"), QStringLiteral("HIJOSRESTOPARTEENTERA"),
          QStringLiteral("HIJOSMIN33A65"), QStringLiteral("HIJOSMIN33A65PARTEENTERA"),
          QStringLiteral("HIJOSMINREDUCIDA"), QStringLiteral("HIJOSMINREDUCIDAPARTEENTERA"),
          QStringLiteral("HIJOSMIN65"), QStringLiteral("HIJOSMIN65PARTEENTERA"),
          QStringLiteral("ASCENDIENTEMENOR75"), QStringLiteral("ASCENDIENTEMENOR75PARTEENTERA"),
          QStringLiteral("ASCENDIENTE75"), QStringLiteral("ASCENDIENTE75PARTEENTERA"),
          QStringLiteral("ASCENDIENTEMIN33A65"), QStringLiteral("ASCENDIENTEMIN33A65PARTEENTERA"),
          QStringLiteral("ASCENDIENTEMINREDUCIDA"),
          QStringLiteral("ASCENDIENTEMINREDUCIDAPARTEENTERA"),
          QStringLiteral("ASCENDIENTEMIN65"), QStringLiteral("ASCENDIENTEMIN65PARTEENTERA"),
          QStringLiteral("COMPUTOHIJO1"), QStringLiteral("COMPUTOHIJO2"),
          QStringLiteral("COMPUTOHIJO3")}},
    };
    for (const Conservados& c : kConservados)
        if (Es(tabla, QString::fromUtf8(c.tabla)))
            return c.campos.contains(campo, Qt::CaseInsensitive);
    return false;
}

bool EpigrafeSaleDeModulos(const QString& epigrafe) {
    static const QStringList kGrupos = {
        QStringLiteral("314"), QStringLiteral("315"), QStringLiteral("316"), QStringLiteral("453"),
        QStringLiteral("463"), QStringLiteral("468"), QStringLiteral("474"), QStringLiteral("501"),
        QStringLiteral("504"), QStringLiteral("505")};
    return kGrupos.contains(epigrafe.left(3));
}

QString CodigoTraspaso(const QString& codigo) {
    const QString c = codigo.trimmed().toUpper();
    return CodigoContribuyenteValido(c) ? c : QString();
}

AmortizacionNueva AmortizacionDelNuevoAnio(const BienAnterior& bien) {
    QStringList campos;
    for (int i = 0; i < kCamposBInversion; ++i)
        campos << QString();
    campos[kBiTipoInmovilizado] = bien.tipoInmovilizado;
    if (bien.fechaUtilizacion)
        campos[kBiFechaUtilizacion] = TextoFecha(*bien.fechaUtilizacion);
    campos[kBiAnios] = ImporteConMiles(bien.anios);
    campos[kBiPorcentaje] = ImporteConMiles(bien.porcentaje);
    campos[kBiValorCompra] = ImporteConMiles(bien.valorCompra);
    campos[kBiValorResidual] = ImporteConMiles(bien.valorResidual);
    campos[kBiAmortizacionAnual] = ImporteConMiles(bien.amortizacionAnual);
    const Importe antes = bien.amortizacionAnual + bien.amortizacionAntes;
    campos[kBiAmortizacionAntes] = ImporteConMiles(antes);
    const QString tipo = bien.tipoAmortizacion.trimmed();
    campos[kBiTipoAmortizacion] = tipo == u"A"   ? QStringLiteral("Anual")
                                  : tipo == u"T" ? QStringLiteral("Trimestral")
                                                 : QStringLiteral("Mensual");
    TotalesB(campos, ClasesBienes());

    const auto importe = [&](int n) {
        const QString t = campos[n].trimmed();
        return t.isEmpty() ? Importe() : LeerImporte(t).value_or(Importe());
    };
    AmortizacionNueva r;
    if (!campos[kBiFechaFin].trimmed().isEmpty())
        if (const auto fin = LeerFecha(campos[kBiFechaFin].trimmed(), 2016); fin)
            r.fechaFin = *fin;
    r.anual = importe(kBiAmortizacionAnual);
    r.antes = antes;
    r.total = importe(kBiAmortizacionTotal);
    r.fiscal = importe(kBiAmortizacionFiscal);
    r.minima = importe(kBiAmortizacionMinima);
    for (int m = 0; m < 12; ++m)
        r.meses[static_cast<size_t>(m)] = importe(kBiImporteEnero + m);
    return r;
}

QString TextoDiaHora(const QDateTime& momento) {
    return FormatearFecha(momento.date(), u"Long Date") + QStringLiteral(" a las ") +
           FormatearFecha(momento, u"hh:nn");
}

std::optional<QString> DiaHoraTraspasado(const BaseDatos& datos, const QString& codigo) {
    std::optional<QString> r;
    datos.recorrerFilas(QStringLiteral("SELECT DiaHora FROM CodigosTraspasados WHERE Codigo = ?"),
                        {codigo}, [&](const QVector<QVariant>& f) {
                            r = Texto(f[0]);
                            return false;
                        });
    return r;
}

bool TieneDatosDelAnio(const BaseDatos& datos, const QString& codigo) {
    for (const TablaContribuyente& t : TablasDeContribuyente()) {
        if (t.general || !TablaAceptadaTE(t.tabla, FicherosTraspaso::Todos) || !ExisteTabla(datos, t.tabla))
            continue;
        if (datos.contarFilas(QStringLiteral("SELECT Codigo FROM [") + t.tabla +
                                  QStringLiteral("] WHERE Codigo = ?"),
                              {CodigoEnTabla(t.tabla, codigo)}) > 0)
            return true;
    }
    return false;
}

ResultadoTraspaso TraspasarFicheros(EspacioTrabajo& espacio, BaseDatos& general, BaseDatos& datos,
                                    const EjercicioAnterior& anterior, const QString& codigo,
                                    FicherosTraspaso modo, const QDateTime& momento,
                                    QStringList& ausentes, const SeguimientoTraspaso& seguimiento) {
    const auto paso = [&](const QString& tabla) {
        if (seguimiento.antesDeTabla)
            seguimiento.antesDeTabla(tabla);
    };
    try {
        EnTransaccion(espacio, [&] {
            paso(QStringLiteral("Contribuyentes"));
            // What the year's entries point to, before their records are replaced.
            const MovimientosDelAnio movimientos = LeerMovimientos(datos, codigo);
            AnadirContribuyente(general, anterior.general(), codigo);
            for (const QString& tabla : TablasRecorridas(anterior.datos())) {
                if (!TablaAceptadaTE(tabla, modo) || !ExisteTabla(anterior.datos(), tabla))
                    continue;
                if (!ExisteTabla(datos, tabla)) {
                    if (!ausentes.contains(tabla, Qt::CaseInsensitive))
                        ausentes << tabla;
                    continue;
                }
                // Rows that belong to no taxpayer are not carried with one.
                if (!ExisteCampo(anterior.datos().tableDefs().item(tabla), kCodigo))
                    continue;
                paso(tabla);
                CopiarTabla(datos, anterior.datos(), tabla, codigo, modo);
            }
            paso(QStringLiteral("CambioDeActividad"));
            CambioDeActividad(datos, anterior.datos(), codigo);
            ReasignarMovimientos(datos, codigo, movimientos);
            paso(QStringLiteral("CodigosTraspasados"));
            // Recorded with the copy: a code rolled back is not taken for transferred.
            datos.execute(QStringLiteral("DELETE FROM CodigosTraspasados WHERE Codigo = ?"),
                          {codigo});
            datos.execute(
                QStringLiteral("INSERT INTO CodigosTraspasados (Codigo, DiaHora) VALUES (?, ?)"),
                {codigo, TextoDiaHora(momento)});
        });
    } catch (const CodigoRechazado& r) {
        return {false, r.motivo};
    }
    return {true, QString()};
}
