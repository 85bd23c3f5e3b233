#include "entries/campos_movimiento.h"

#include "core/globales.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"

#include <QStringList>
#include <cstdlib>

namespace {

constexpr std::array<DefinicionCampoMov, kCamposMov> kCamposMovimiento{{
    {"Codigo", "A09", "", 0, 0, "Código", true},
    {"Nom", "A50", "", 0, 1, "Nombre", false},
    {"TipoActividad", "LA1", "ACTIVIDAD", 3, 2, "Actividad", true},
    {"FechaE", "F05", "", 0, 3, "Día/Mes", false},
    {"TipoIG", "LA1", "TIPOIG", 2, 4, "Ingreso/Gasto", true},
    {"RegimenIva", "LA1", "REGIMEN", 5, 5, "Régimen", true},
    {"Fecha", "F05", "", 0, 6, "Día/Mes", true},
    {"NumConcepto", "N02", "", 0, 7, "Concepto", true},
    {"Concepto", "A15", "", 0, 8, "", true},
    {"NifClienteProveedor", "A09", "", 0, 9, "N.I.F.", true},
    {"Nombre", "A50", "", 0, 10, "Nombre", false},
    {"Siglas", "A02", "", 0, 11, "Siglas", false},
    {"Domicilio", "A40", "", 0, 12, "Dom.", false},
    {"Numero", "A04", "", 0, 13, "Nº", false},
    {"Escalera", "A02", "", 0, 14, "Es.", false},
    {"Piso", "A02", "", 0, 15, "Pi.", false},
    {"Puerta", "A02", "", 0, 16, "Pu.", false},
    {"CPostal", "A05", "", 0, 17, "C.Postal", false},
    {"Poblacion", "A40", "", 0, 18, "Mun.", false},
    {"Provincia", "A40", "", 0, 19, "Prov.", false},
    {"ImporteFactura", "D1302", "", 0, 20, "Total Factura", true},
    {"Retencion", "D1302", "", 0, 21, "Retención", true},
    {"ClaseMov", "LA1", "CLASEMOV", 15, 22, "Clase", true},
    {"FechaFactura", "F05", "", 0, 23, "Fecha Factura", true},
    {"SerieFactura", "A03", "", 0, 24, "Serie", true},
    {"NumeroFactura", "A09", "", 0, 25, "Núm. Factura", true},
    {"NumeroRegistro", "N09", "", 0, 26, "Núm. Registro", true},
    {"Comentario", "A40", "", 0, 27, "Descripción", true},
    {"PorcentajeIva1", "D0202", "", 0, 28, "% I.V.A.", true},
    {"BaseImponible1", "D1302", "", 0, 29, "Base Imponible", true},
    {"CuotaIva1", "D1302", "", 0, 30, "Cuota", true},
    {"PorcentajeEquiva1", "D0202", "", 0, 31, "% Rcgo.", true},
    {"CuotaEquivalencia1", "D1302", "", 0, 32, "Cuota", true},
    {"IvaDeducible1", "LA1", "IVADEDUCIBLE", 3, 33, "I.V.A.", true},
    {"IRPF1", "LA1", "SINO", 2, 34, "I.R.P.F.", true},
    {"C3471", "LA1", "SINO", 2, 35, "347", true},
    {"PorcentajeIva2", "D0202", "", 0, 28, "% I.V.A.", true},
    {"BaseImponible2", "D1302", "", 0, 29, "Base Imponible", true},
    {"CuotaIva2", "D1302", "", 0, 30, "Cuota", true},
    {"PorcentajeEquiva2", "D0202", "", 0, 31, "% Rcgo.", true},
    {"CuotaEquivalencia2", "D1302", "", 0, 32, "Cuota", true},
    {"IvaDeducible2", "LA1", "IVADEDUCIBLE", 3, 33, "I.V.A.", true},
    {"IRPF2", "LA1", "SINO", 2, 34, "I.R.P.F.", true},
    {"C3472", "LA1", "SINO", 2, 35, "347", true},
    {"PorcentajeIva3", "D0202", "", 0, 28, "% I.V.A.", true},
    {"BaseImponible3", "D1302", "", 0, 29, "Base Imponible", true},
    {"CuotaIva3", "D1302", "", 0, 30, "Cuota", true},
    {"PorcentajeEquiva3", "D0202", "", 0, 31, "% Rcgo.", true},
    {"CuotaEquivalencia3", "D1302", "", 0, 32, "Cuota", true},
    {"IvaDeducible3", "LA1", "IVADEDUCIBLE", 3, 33, "I.V.A.", true},
    {"IRPF3", "LA1", "SINO", 2, 34, "I.R.P.F.", true},
    {"C3473", "LA1", "SINO", 2, 35, "347", true},
    {"DesActividad", "A20", "", 0, 52, "", false},
    {"ContadorClienteProveedor", "N09", "", 0, 0, "", true},
    {"Metalico", "LA1", "SINO", 2, 54, "Efectivo", true},
    {"FechaCobroCriterioCaja", "F05", "", 0, 55, "Fecha cobro / pago", true},
    {"ImporteCriterioCaja", "D1302", "", 0, 56, "Importe", true},
    {"ClaveCriterioCaja", "A01", "", 0, 57, "Clave", true},
    {"MedioCriterioCaja", "LA1", "MEDIOCRITERIOCAJA", 4, 58, "Medio", true},
    {"CuentaCriterioCaja", "A32", "", 0, 59, "Cuenta", true},
}};

} // namespace

const std::array<DefinicionCampoMov, kCamposMov>& CamposMovimiento() {
    return kCamposMovimiento;
}

QString AsignaListaMov(const QString& nombre) {
    const QString clave = nombre.toUpper();
    if (clave == u"SINO")
        return QStringLiteral("No|No|Sí|Sí");
    if (clave == u"REGIMEN")
        return QStringLiteral("General|G|Simplificado|S|Agricultura y pesca|A|"
                              "Recargo equivalencia|R|Exento|E");
    if (clave == u"TIPOIG")
        return QStringLiteral("Ingreso|I|Gasto|G");
    if (clave == u"IVADEDUCIBLE")
        return QStringLiteral("Sí|Sí|No|No|Ex|Ex");
    if (clave == u"ACTIVIDAD")
        return QStringLiteral("Directa|D|Mod.Empre.|E|Mod.Agraria|A");
    if (clave == u"MEDIOCRITERIOCAJA")
        return QStringLiteral(" | |Cuenta|C|Cheque|T|Otros|O");
    if (clave == u"CLASEMOV")
        return QStringLiteral("Inversión|I|Suplidos|S|Provisión fondos|P|Alquileres|A|"
                              "Amortización|M|Empleados|E|Resto Movimientos|+|Profesionales|F|"
                              "Adq.intra. B.C.|B|Adq.intra. B.I.|C|Importaciones B.C.|D|"
                              "Importaciones B.I.|G|Entrega Intracom.|H|Operac. no sujeta|X|"
                              "Exportaciones|K");
    Dialogos::Informacion(QStringLiteral("Lista ") + nombre + QStringLiteral(" no encontrada."));
    return {};
}

QString SelectValToListaMov(const QString& lista, const QString& columna) {
    const QString valores = AsignaListaMov(lista);
    if (valores.isEmpty())
        return {};
    const QStringList p = valores.split(u'|');
    QString expresion = QStringLiteral(",");
    int pares = 0;
    for (int i = 0; i + 1 < p.size(); i += 2, ++pares)
        expresion += QStringLiteral("iif(") + columna + QStringLiteral("='") + p[i + 1] +
                     QStringLiteral("','") + p[i] + QStringLiteral("',");
    return expresion + QStringLiteral("''") + QString(pares, u')') + QStringLiteral(" as v") + columna;
}

QString TagCampoMov(int campo) {
    const DefinicionCampoMov& d = kCamposMovimiento.at(campo);
    const QString formato = QString::fromLatin1(d.formato).leftJustified(5, u' ');
    if (!*d.lista)
        return formato + u'@';
    return formato + QStringLiteral("****") + QString::number(d.filas).rightJustified(2, u'0') +
           AsignaListaMov(QString::fromLatin1(d.lista));
}

namespace {
// Split once: every save turns a dozen list texts into their codes.
const QStringList& PartesListaMov(int campo) {
    static const std::array<QStringList, kCamposMov> kPartes = [] {
        std::array<QStringList, kCamposMov> partes;
        for (int i = 0; i < kCamposMov; ++i) {
            const DefinicionCampoMov& d = kCamposMovimiento[i];
            if (*d.lista)
                partes[i] = AsignaListaMov(QString::fromLatin1(d.lista)).split(u'|');
        }
        return partes;
    }();
    return kPartes.at(campo);
}
} // namespace

QString CodigoListaMov(int campo, const QString& texto) {
    const QStringList& p = PartesListaMov(campo);
    for (int i = 0; i + 1 < p.size(); i += 2)
        if (p[i] == texto)
            return p[i + 1];
    return {};
}

QString TextoListaMov(int campo, const QString& codigo) {
    const QStringList& p = PartesListaMov(campo);
    for (int i = 0; i + 1 < p.size(); i += 2)
        if (p[i + 1] == codigo)
            return p[i];
    return {};
}

QString TextoRegimenActividad(const QString& codigo) {
    const QString c = codigo.trimmed().toUpper();
    if (c == u"A")
        return QStringLiteral("Agricultura y pesca");
    if (c == u"S")
        return QStringLiteral("Simplificado");
    if (c == u"R")
        return QStringLiteral("Recargo equivalencia");
    if (c == u"E")
        return QStringLiteral("Exento");
    return QStringLiteral("General");
}

QString LetraActividad(const QString& texto) {
    if (texto == u"Mod.Agraria")
        return QStringLiteral("A");
    if (texto == u"Directa")
        return QStringLiteral("D");
    return QStringLiteral("E");
}

QString NormalizarDiaMes(const QString& texto) {
    if (texto.size() == 4)
        return texto.left(2) + u'/' + texto.right(2);
    return texto;
}

std::optional<QDate> FechaDe2016(const QString& texto) {
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    return LeerFecha(QString(NormalizarDiaMes(texto) + QStringLiteral("/2016")), 2016);
}

std::optional<QDate> FechaFacturaDe(const QString& factura, const QString& fechaMovimiento) {
    const std::optional<QDate> fecha = FechaDe2016(factura);
    const std::optional<QDate> movimiento = FechaDe2016(fechaMovimiento);
    const QString diaMes = NormalizarDiaMes(factura);
    if (!movimiento || !fecha) return fecha;
    // An invoice is not dated long after it is booked, while booking late is ordinary: it is of
    // the booking's year, unless that dates it more than a few days after the booking (a late
    // December invoice booked in January), when it is of the year before; of the next year only
    // when that dates it a few days after a booking at the year's end.
    constexpr qint64 kDiasTrasAsiento = 15;
    const auto delAnyo = [&diaMes](int anyo) {
        return LeerFecha(QString(diaMes + u'/' + QString::number(anyo)), anyo);
    };
    if (const std::optional<QDate> siguiente = delAnyo(kAnyoFiscal + 1)) {
        const qint64 dias = movimiento->daysTo(*siguiente);
        if (dias >= 0 && dias <= kDiasTrasAsiento) return siguiente;
    }
    if (movimiento->daysTo(*fecha) > kDiasTrasAsiento)
        if (const std::optional<QDate> anterior = delAnyo(kAnyoFiscal - 1)) return anterior;
    return fecha;
}

QString DiaMes(const QDate& fecha) {
    return FormatearFecha(fecha, u"dd/mm");
}

Importe ImporteDe(const QString& texto) {
    return LeerImporte(texto).value_or(Importe());
}

QString TextoImporte(Importe importe) {
    return FormatearImporte(importe, u"0.00");
}

qint64 EnteroDe(const QString& texto) {
    const std::optional<double> n = LeerNumero(texto);
    return n ? static_cast<qint64>(*n) : 0;
}
