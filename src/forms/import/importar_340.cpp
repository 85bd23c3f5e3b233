#include "forms/import/importar_340.h"

#include "core/globales.h"
#include "entries/iva_asiento.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/valores_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/importar_modelo.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/error_sistema.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/text/cp1252.h"
#include "platform/text/registro_fijo.h"
#include "platform/text/texto_telematico.h"

#include <QFile>
#include <QUrl>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kLongitudLinea = 500;

// Texts as the design asks them: capitals, no accents, Ñ and Ç kept.
QString Texto(const QString& valor, int longitud) {
    if (valor.isEmpty()) return QString();
    return TextoTelematico(valor, longitud);
}

QString Fecha(const std::optional<QDate>& f) {
    return f && f->isValid() ? f->toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
}

qint64 Centimos(Importe v) {
    return RedondearImporte(v).diezmilesimas() / 100;
}

QString Cifras(qint64 n, int longitud) {
    return QString::number(std::llabs(n)).rightJustified(longitud, u'0').right(longitud);
}

// The numeric fields are zero-filled, as the design asks, also where the entry has no value.

// A rate in percent: 3 whole digits and 2 decimals; a negative "N" and 2 whole digits.
QString Tasa5(const std::optional<Importe>& v) {
    if (!v) return QString(5, u'0');
    const qint64 c = Centimos(*v);
    return c < 0 ? u'N' + Cifras(c, 4) : Cifras(c, 5);
}

// An amount: its sign ("N" or blank), 11 whole digits and 2 decimals.
QString Importe14(const std::optional<Importe>& v) {
    if (!v) return u' ' + QString(13, u'0');
    const qint64 c = Centimos(*v);
    return (c < 0 ? u'N' : u' ') + Cifras(c, 13);
}

// An amount in 13 digits; a negative carries "N" in place of the first.
QString Importe13(const std::optional<Importe>& v) {
    if (!v) return QString(13, u'0');
    const qint64 c = Centimos(*v);
    QString t = Cifras(c, 13);
    if (c < 0) t[0] = u'N';
    return t;
}

QString Numero3(std::optional<qint64> n) {
    if (!n) return QString(3, u'0');
    return *n < 0 ? u'N' + Cifras(*n, 2) : Cifras(*n, 3);
}

// The annual proration is a whole percentage rounded up (art. 104.Dos LIVA).
std::optional<qint64> ProrrataEntera(const std::optional<Importe>& v) {
    if (!v) return std::nullopt;
    const qint64 d = v->diezmilesimas();
    const qint64 entero = d / Importe::kEscala;
    const qint64 resto = d % Importe::kEscala;
    return resto > 0 ? entero + 1 : (resto < 0 ? entero - 1 : entero);
}

Importe Valor(const std::optional<Importe>& v) {
    return v ? RedondearImporte(*v) : Importe();
}

// A one-letter key of the record as the agency reads it: its keys are capitals, a key typed in
// lower case ("z") is the same key.
QString Primera(const QString& t) {
    return t.left(1).toUpper();
}

} // namespace

QStringList Trabajo340::lineas() const {
    QStringList r;
    for (const QStringList& l : libros) r += l;
    return r;
}

void AnadirEntrada340(Trabajo340& trabajo, const Entrada340& e, const Cliente340* cliente) {
    // A record per VAT line the register books hold, as the VAT register prints it (a line at 0 %
    // or exempt too, none not liable to VAT), in every book: a capital good's or an
    // intra-community acquisition's other rates are declared as a received invoice's are.
    std::array<bool, 3> conRegistro{};
    int registros = 0;
    for (int n = 0; n < 3; ++n) {
        // The file takes the general regime's entries alone.
        conRegistro[n] = LineaLibrosIva(
            {QStringLiteral("G"), e.tipoIG, e.claseMov, e.deducible[n],
             e.base[n].value_or(Importe()), e.porcentajeEquiva[n].value_or(Importe()), Importe()},
            e.cuota[n].value_or(Importe()), e.equivalencia[n].value_or(Importe()));
        if (conRegistro[n]) ++registros;
    }
    // An invoice without a VAT operation has no record, and so needs no name.
    if (registros == 0) return;
    // A party identified abroad is not told a person by its number: its name stays whole.
    const QString claveNif = e.claveNif.trimmed();
    const bool entidad = NifDeEntidad(e.nif) || (!claveNif.isEmpty() && claveNif != u"1");
    // The design wants the party's name; without a client or supplier, or with a card whose name
    // is blank (or of signs only), there is none to write.
    const QString nombre = cliente ? NombreTelematico(cliente->nombre, entidad) : QString();
    if (nombre.isEmpty()) {
        trabajo.errores << QStringLiteral("Falta el nombre del NIF %1 (apunte %2): %3.")
                               .arg(e.nif.trimmed(),
                                    DescripcionApunte(e.fecha.value_or(QDate()), e.serieFactura,
                                                      e.numeroFactura, {e.concepto}),
                                    cliente ? QStringLiteral("su ficha de cliente o proveedor no tiene nombre")
                                            : QStringLiteral("no es de ningún cliente o proveedor"));
        return;
    }
    Trabajo340::Libro libro = Trabajo340::Recibidas;
    QChar clave = u'R';
    if (e.tipoIG == u"I") {
        libro = Trabajo340::Expedidas;
        clave = u'E';
    } else if (e.claseMov == u"C" || e.claseMov == u"I") {
        libro = Trabajo340::Inversion;
        clave = u'I';
    } else if (e.claseMov == u"B") {
        libro = Trabajo340::Intracomunitarias;
        clave = u'U';
    }
    const bool facturas = clave == u'E' || clave == u'R';
    // An invoice of several records is key "C", or "2" under the cash criterion (key "Z"); a
    // cash key typed otherwise is kept. The design counts the records only under those two keys,
    // one under any other.
    QString claveOperacion = facturas && registros > 1 ? QStringLiteral("C") : QStringLiteral(" ");
    if (facturas && e.fechaCobro && !e.claveCriterioCaja.isEmpty()) {
        claveOperacion = Primera(e.claveCriterioCaja);
        if (registros > 1 && claveOperacion.compare(u"Z", Qt::CaseInsensitive) == 0)
            claveOperacion = QStringLiteral("2");
    }
    const bool caja = e.claveCriterioCaja.trimmed().compare(u"Z", Qt::CaseInsensitive) == 0;
    const bool variosRegistros = claveOperacion == u"C" || claveOperacion == u"2";
    const QString desglose = QString::number(variosRegistros ? registros : 1).rightJustified(2, u'0');
    // Rates, the proration, the term and the amount collected or paid go in fields without sign.
    QStringList negativos;
    const auto sinSigno = [&](bool negativo, const char* campo) {
        if (negativo && !negativos.contains(QString::fromUtf8(campo))) negativos << QString::fromUtf8(campo);
    };
    const auto menorQueCero = [](const std::optional<Importe>& v) { return v && Centimos(*v) < 0; };
    for (int n = 0; n < 3; ++n) {
        if (!conRegistro[n]) continue;
        sinSigno(menorQueCero(e.porcentajeIva[n]), "% I.V.A.");
        sinSigno(clave == u'E' && menorQueCero(e.porcentajeEquiva[n]), "% Rcgo.");
    }
    sinSigno(clave == u'I' && e.prorrataAnual && *ProrrataEntera(e.prorrataAnual) < 0, "Prorrata anual");
    sinSigno(clave == u'U' && e.plazoOperacion && *e.plazoOperacion < 0, "Plazo operación");
    sinSigno(facturas && menorQueCero(e.importeCriterioCaja), "Importe criterio de caja");
    for (const QString& campo : negativos)
        trabajo.errores << QStringLiteral("El apunte %1 tiene negativo «%2», que el fichero del modelo "
                                          "340 admite sólo sin signo.")
                               .arg(DescripcionApunte(e.fecha.value_or(QDate()), e.serieFactura,
                                                      e.numeroFactura, {e.concepto}),
                                    campo);
    if (!negativos.isEmpty()) return;

    for (int n = 0; n < 3; ++n) {
        if (!conRegistro[n]) continue;
        QString l(kLongitudLinea, u' ');
        PonerEnLinea(l, 18, 9, Texto(e.nif, 9));
        PonerEnLinea(l, 27, 9, Texto(e.nifRepresentante, 9));
        PonerEnLinea(l, 36, 40, Texto(nombre, 40));
        PonerEnLinea(l, 76, 2, Texto(cliente->codigoPais, 2));
        PonerEnLinea(l, 78, 1, Primera(e.claveNif));
        PonerEnLinea(l, 79, 20, Texto(e.nifPais, 20));
        PonerEnLinea(l, 99, 1, clave);
        PonerEnLinea(l, 100, 1, claveOperacion);
        PonerEnLinea(l, 101, 8, Fecha(e.fechaFactura));
        PonerEnLinea(l, 109, 8, Fecha(caja ? e.fechaCobro : e.fecha));
        PonerEnLinea(l, 117, 5, Tasa5(e.porcentajeIva[n]));
        PonerEnLinea(l, 122, 14, Importe14(e.base[n]));
        PonerEnLinea(l, 136, 14, Importe14(e.cuota[n]));
        const Importe total = Valor(e.base[n]) + Valor(e.cuota[n]) + Valor(e.equivalencia[n]);
        PonerEnLinea(l, 150, 14, Importe14(total));
        PonerEnLinea(l, 164, 14, Importe14(e.baseACoste));
        PonerEnLinea(l, 178, 40, Texto(e.comentario, 40));
        if (e.numeroRegistro) PonerEnLinea(l, 218, 18, QString::number(*e.numeroRegistro));
        if (clave == u'E') {
            PonerEnLinea(l, 236, 8, QStringLiteral("00000001"));
            PonerEnLinea(l, 244, 2, desglose);
            PonerEnLinea(l, 326, 40, Texto(e.idFacturaRectificativa, 40));
            PonerEnLinea(l, 366, 5, Tasa5(e.porcentajeEquiva[n]));
            PonerEnLinea(l, 371, 14, Importe14(e.equivalencia[n]));
            PonerEnLinea(l, 385, 1, QStringLiteral("0"));
            PonerEnLinea(l, 411, 15, QString(15, u'0'));
            PonerEnLinea(l, 426, 4, QStringLiteral("0000"));
            PonerEnLinea(l, 430, 15, QString(15, u'0'));
            PonerEnLinea(l, 445, 8, Fecha(e.fechaCobro));
            PonerEnLinea(l, 453, 13, Importe13(e.importeCriterioCaja));
            PonerEnLinea(l, 466, 1, Texto(e.medioCriterioCaja, 1));
            PonerEnLinea(l, 467, 34, Texto(e.cuentaCriterioCaja, 34));
        } else if (clave == u'R') {
            PonerEnLinea(l, 236, 18, QStringLiteral("000000000000000001"));
            PonerEnLinea(l, 254, 2, desglose);
            PonerEnLinea(l, 336, 14, Importe14(e.cuota[n]));
            PonerEnLinea(l, 350, 8, Fecha(e.fechaCobro));
            PonerEnLinea(l, 358, 13, Importe13(e.importeCriterioCaja));
            PonerEnLinea(l, 371, 1, Texto(e.medioCriterioCaja, 1));
            PonerEnLinea(l, 372, 34, Texto(e.cuentaCriterioCaja, 34));
        } else if (clave == u'I') {
            PonerEnLinea(l, 236, 3, Numero3(ProrrataEntera(e.prorrataAnual)));
            PonerEnLinea(l, 239, 14, Importe14(e.regulaAnualCuota));
            PonerEnLinea(l, 253, 40, Texto(e.numeroFactura, 40));
            PonerEnLinea(l, 293, 14, Importe14(e.regulaDedEfectuada));
            PonerEnLinea(l, 307, 8, Fecha(e.fechaUtilizacion));
            PonerEnLinea(l, 315, 17, Texto(e.identificacionBien, 17));
        } else {
            PonerEnLinea(l, 236, 1, Primera(e.tipoOperacion));
            PonerEnLinea(l, 237, 1, Primera(e.claveDeclarado));
            PonerEnLinea(l, 238, 2, Texto(cliente->codigoPais, 2));
            PonerEnLinea(l, 240, 3, Numero3(e.plazoOperacion));
            PonerEnLinea(l, 243, 35, Texto(e.descripcionBien, 35));
            PonerEnLinea(l, 278, 40, Texto(e.domicilioOperador, 40));
            PonerEnLinea(l, 318, 22, Texto(e.poblacionOperador, 22));
            PonerEnLinea(l, 340, 10, Texto(e.codigoPostalOperador, 10));
            PonerEnLinea(l, 350, 100, Texto(e.documentacion, 100));
        }
        trabajo.libros[libro].append(l);
        trabajo.registros += 1;
        trabajo.bases += Valor(e.base[n]);
        trabajo.cuotas += Valor(e.cuota[n]);
        trabajo.totales += total;
    }
}

QString FicheroTrabajo340(const QString& carpeta, const QString& codigo, const QString& periodo) {
    QString c = carpeta;
    if (!c.isEmpty() && !c.endsWith(u'/')) c += u'/';
    // The taxpayer's code as it stands may hold any character: encoded, it is a plain name.
    const QString clave = QString::fromLatin1(QUrl::toPercentEncoding(codigo.trimmed()));
    return c + QStringLiteral("340Pre_") + clave + u'_' + periodo.trimmed() + QStringLiteral(".las");
}

QList<int> MesesImportacion340(const QString& periodo, bool mensual) {
    bool numero = false;
    const int p = periodo.trimmed().toInt(&numero);
    if (!numero) return {};
    if (mensual || periodo.trimmed().size() == 2) {
        if (p < 1 || p > 12) return {};
        return {p};
    }
    if (p < 1 || p > 4) return {};
    return {3 * p - 2, 3 * p - 1, 3 * p};
}

namespace {

const char* const kColumnas340[] = {
    "TipoIG", "ClaseMov", "NifClienteProveedor", "NifRepresentante", "ClaveNif", "NifPais",
    "ContadorClienteProveedor", "FechaFactura", "Fecha", "FechaCobroCriterioCaja",
    "FechaUtilizacion", "ClaveCriterioCaja", "MedioCriterioCaja", "CuentaCriterioCaja",
    "ImporteCriterioCaja", "PorcentajeIva1", "PorcentajeIva2", "PorcentajeIva3",
    "BaseImponible1", "BaseImponible2", "BaseImponible3", "CuotaIva1", "CuotaIva2", "CuotaIva3",
    "PorcentajeEquiva1", "PorcentajeEquiva2", "PorcentajeEquiva3", "CuotaEquivalencia1",
    "CuotaEquivalencia2", "CuotaEquivalencia3", "IvaDeducible1", "IvaDeducible2", "IvaDeducible3",
    "BaseACoste", "ProrrataAnual", "RegulaAnualCuota",
    "RegulaDedEfectuada", "NumeroRegistro", "PlazoOperacion", "Comentario",
    "IdFacturaRectificativa", "NumeroFactura", "IdentificacionBien", "TipoOperacion",
    "ClaveDeclarado", "DescripcionBien", "DomicilioOperador", "PoblacionOperador",
    "CodigoPostalOperador", "Documentacion", "SerieFactura", "Concepto"};

Entrada340 LeerEntrada(const FilaConsulta& f) {
    Entrada340 e;
    int i = 0;
    const auto texto = [&] { return f.texto(i++); };
    const auto fecha = [&] { return f.fecha(i++); };
    const auto importe = [&] { return f.importe(i++); };
    const auto entero = [&]() -> std::optional<qint64> {
        const int c = i++;
        if (f.nula(c)) return std::nullopt;
        // A whole number of days kept as a number: the nearest whole.
        return std::llround(f.valor(c).toDouble());
    };
    e.tipoIG = texto();
    e.claseMov = texto();
    e.nif = texto();
    e.nifRepresentante = texto();
    e.claveNif = texto();
    e.nifPais = texto();
    e.contadorCliente = f.entero(i++);
    e.fechaFactura = fecha();
    e.fecha = fecha();
    e.fechaCobro = fecha();
    e.fechaUtilizacion = fecha();
    e.claveCriterioCaja = texto();
    e.medioCriterioCaja = texto();
    e.cuentaCriterioCaja = texto();
    e.importeCriterioCaja = importe();
    for (auto* grupo : {&e.porcentajeIva, &e.base, &e.cuota, &e.porcentajeEquiva, &e.equivalencia})
        for (auto& v : *grupo) v = importe();
    for (QString& d : e.deducible) d = texto();
    e.baseACoste = importe();
    e.prorrataAnual = importe();
    e.regulaAnualCuota = importe();
    e.regulaDedEfectuada = importe();
    e.numeroRegistro = entero();
    e.plazoOperacion = entero();
    e.comentario = texto();
    e.idFacturaRectificativa = texto();
    e.numeroFactura = texto();
    e.identificacionBien = texto();
    e.tipoOperacion = texto();
    e.claveDeclarado = texto();
    e.descripcionBien = texto();
    e.domicilioOperador = texto();
    e.poblacionOperador = texto();
    e.codigoPostalOperador = texto();
    e.documentacion = texto();
    e.serieFactura = texto();
    e.concepto = texto();
    return e;
}

} // namespace

Trabajo340 Leer340(BaseDatos& db, const QString& codigo, const QList<int>& meses,
                   PasoImportacion& paso) {
    Trabajo340 trabajo;
    if (meses.isEmpty()) return trabajo;
    // Every client and supplier of the taxpayer once, instead of a read per entry.
    QHash<qint64, Cliente340> clientes;
    QHash<QString, qint64> contadorDeNif; // the first one of each NIF
    paso.contexto = QStringLiteral("ClientesProveedores");
    paso([&] {
        clientes.clear();
        contadorDeNif.clear();
        db.recorrerConsulta(
            QStringLiteral("SELECT Contador, Nombre, CodigoPais, Nif FROM ClientesProveedores "
                           "WHERE Codigo = ? ORDER BY Contador"),
            {codigo}, [&](const FilaConsulta& f) {
                clientes.insert(f.entero(0), {f.texto(1), f.texto(2)});
                const QString nif = f.texto(3).trimmed().toUpper();
                if (!nif.isEmpty() && !contadorDeNif.contains(nif))
                    contadorDeNif.insert(nif, f.entero(0));
                return true;
            });
    });

    QStringList columnas;
    for (const char* c : kColumnas340) columnas << QString::fromLatin1(c);
    QStringList marcas;
    QVariantList parametros{codigo};
    for (int m : meses) {
        marcas << QStringLiteral("?");
        parametros << m;
    }
    for (int m : meses) parametros << m;
    const QString lista = u'(' + marcas.join(u", ") + u')';
    // The database narrows the entries to those dated or collected in one of the months (and the
    // undated); MesIva decides which of them the period declares.
    const QString sql =
        QStringLiteral("SELECT ") + columnas.join(u", ") +
        QStringLiteral(" FROM Movimientos WHERE Codigo = ? AND Trim('' & NifClienteProveedor) <> '' "
                       "AND RegimenIva = 'G' AND (Fecha IS NULL OR Month(Fecha) IN ") +
        lista + QStringLiteral(" OR Month(FechaCobroCriterioCaja) IN ") + lista +
        QStringLiteral(") ORDER BY Contador");
    paso.contexto = QStringLiteral("Movimientos");
    paso([&] {
        trabajo = Trabajo340();
        db.recorrerConsulta(sql, parametros, [&](const FilaConsulta& f) {
            const Entrada340 e = LeerEntrada(f);
            const std::optional<int> mes = MesIva(e.fecha, e.claveCriterioCaja, e.fechaCobro,
                                                  kAnyoFiscal, e.tipoIG, e.claseMov);
            if (!mes || !meses.contains(*mes)) return true;
            // The client the entry points to, else the first of its NIF, as the accumulation
            // finds it.
            auto c = clientes.constFind(e.contadorCliente);
            if (c == clientes.cend())
                c = clientes.constFind(contadorDeNif.value(e.nif.trimmed().toUpper(), -1));
            AnadirEntrada340(trabajo, e, c == clientes.cend() ? nullptr : &*c);
            return true;
        });
    });
    return trabajo;
}

void GrabarTrabajo340(const QString& ruta, const Trabajo340& trabajo) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(trabajo.registros) * (kLongitudLinea + 2));
    for (const QStringList& libro : trabajo.libros)
        for (const QString& l : libro) bytes += CodificarCp1252(l) + "\r\n";
    const ResultadoFichero r = GrabarFicheroEntero(ruta, bytes);
    if (!r.grabado()) throw ErrorSistema(ErroresFichero::AccesoRuta, r.motivo);
}

void Importar340(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso) {
    const RegistroDatos& contribuyente =
        fuente.contribuyente ? *fuente.contribuyente : impreso.contexto.registroContribuyente();
    const bool mensual =
        TextoDeValor(contribuyente.campo(QStringLiteral("IvaMensual"))).trimmed() == u"Sí";
    const Trabajo340 trabajo =
        Leer340(*fuente.datos, datos.codigoContribuyente, MesesImportacion340(datos.periodo, mensual),
                paso);

    const QString ruta =
        FicheroTrabajo340(fuente.carpetaTrabajo, datos.codigoContribuyente, datos.periodo);
    paso.contexto = QStringLiteral("340Pre.las");
    if (!trabajo.errores.isEmpty()) {
        // No earlier import of the period is left to be filed in its place.
        paso([&] {
            QFile f(ruta);
            if (f.exists() && !f.remove())
                throw ErrorSistema(ErroresFichero::AccesoRuta, f.errorString());
        });
        return AvisarFicheroIncompletoImportacion(QStringLiteral("340"), trabajo.errores);
    }
    paso([&] { GrabarTrabajo340(ruta, trabajo); });
    if (trabajo.registros == 0) return;
    CasillasImportacion c(impreso);
    c.numero(1, 9, static_cast<double>(trabajo.registros));
    c.numero(1, 10, trabajo.bases);
    c.numero(1, 11, trabajo.cuotas);
    c.numero(1, 12, trabajo.totales);
}
