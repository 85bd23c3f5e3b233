#include "entries/renta_actividad.h"

#include "entries/iva_asiento.h"
#include "taxpayers/calculo_directa.h"

#include <QStringList>

// Named apart: the files of this folder are compiled together.
namespace renta_actividad {

bool Es(const QString& valor, QStringView codigo) {
    return valor.trimmed().compare(codigo, Qt::CaseInsensitive) == 0;
}

bool CompraDeInversion(const QString& claseMov) {
    return Es(claseMov, u"I") || Es(claseMov, u"C") || Es(claseMov, u"G");
}

// The income classes of a counterpart: the output VAT of an acquisition the taxpayer himself
// pays, no income of the activity.
bool Contrapartida(const QString& claseMov) {
    for (const char16_t* c : {u"B", u"C", u"D", u"G", u"I"})
        if (Es(claseMov, c)) return true;
    return false;
}

// The classes of an activity's own sales and services, whose withholding under modules the 131
// deducts (RetencionDeducible131).
constexpr const char16_t* kVentas131[] = {u"+", u"X", u"H", u"K"};

} // namespace renta_actividad

bool RetencionDeducible131(const QString& tipoIG, const QString& claseMov) {
    using renta_actividad::Es;
    if (!Es(tipoIG, u"I")) return false;
    for (const char16_t* c : renta_actividad::kVentas131)
        if (Es(claseMov, c)) return true;
    return false;
}

QString CondicionRetencion131() {
    QStringList clases;
    for (const char16_t* c : renta_actividad::kVentas131)
        clases << u'\'' + QString::fromUtf16(c) + u'\'';
    return QStringLiteral("TipoIG = 'I' AND ClaseMov IN (") + clases.join(QStringLiteral(", ")) +
           u')';
}

bool ProvisionOSuplido(const QString& claseMov) {
    using renta_actividad::Es;
    return Es(claseMov, u"P") || Es(claseMov, u"S");
}

bool CuotaDeducibleRenta(const AsientoRenta& a, int linea) {
    using renta_actividad::Es;
    if (!MarcaIvaSi(a.deducibles[linea])) return false;
    // The surcharge, agricultural and exempt regimes deduct nothing (Ley 37/1992 arts. 154, 130
    // and 94).
    if (Es(a.regimenIva, u"R") || Es(a.regimenIva, u"A") || Es(a.regimenIva, u"E")) return false;
    // The simplified regime deducts the quotas of its current purchases in its own quota, as the
    // accumulation adds them up.
    if (Es(a.regimenIva, u"S")) {
        for (const char16_t* c : {u"+", u"A", u"F", u"S", u"P", u"C", u"G", u"I"})
            if (Es(a.claseMov, c)) return true;
        return false;
    }
    // A compensation paid to a farmer is deducted as any other quota: the rate that tells it
    // apart changes nothing here.
    const DestinoIva d = DestinoLineaIva(
        {a.regimenIva, a.tipoIG, a.claseMov, a.deducibles[linea], a.bases[linea], Importe(), Importe()});
    return d.operacion != FiguraIva::Ninguna && !d.devengado;
}

namespace renta_actividad {
constexpr const char16_t* kFuera347[] = {u"P", u"S", u"D", u"G", u"K", u"B", u"C", u"H", u"E"};
} // namespace renta_actividad

bool Operacion347(const QString& claseMov) {
    for (const char16_t* c : renta_actividad::kFuera347)
        if (renta_actividad::Es(claseMov, c)) return false;
    return true;
}

bool RetenidaFuera347(const QString& claseMov, const Importe& retencion) {
    return !retencion.esCero() && !renta_actividad::Es(claseMov, u"A");
}

QString ClasesFuera347Sql() {
    QStringList clases;
    for (const char16_t* c : renta_actividad::kFuera347)
        clases << u'\'' + QString::fromUtf16(c) + u'\'';
    return u'(' + clases.join(QStringLiteral(", ")) + u')';
}

std::optional<ApunteRenta> RentaDeAsiento(const AsientoRenta& a) {
    using renta_actividad::Es;
    if (ProvisionOSuplido(a.claseMov)) return std::nullopt;
    if (!a.irpf[0] && !a.irpf[1] && !a.irpf[2]) return std::nullopt;
    const bool ingreso = Es(a.tipoIG, u"I");
    if (!ingreso && renta_actividad::CompraDeInversion(a.claseMov)) return std::nullopt;
    if (ingreso && renta_actividad::Contrapartida(a.claseMov)) return std::nullopt;
    const bool todaLaFactura = Es(a.regimenIva, u"R") || Es(a.regimenIva, u"A");
    const bool sinIva = ingreso ? todaLaFactura
                                : (todaLaFactura || Es(a.regimenIva, u"E")) && !Es(a.deducible1, u"Ex");
    ApunteRenta r;
    r.ingreso = ingreso;
    if (sinIva) {
        r.importe = a.importeFactura + a.retencion;
    } else {
        for (int i = 0; i < 3; ++i)
            if (a.irpf[i]) {
                r.importe += a.bases[i];
                if (!ingreso && !CuotaDeducibleRenta(a, i)) r.importe += a.cuotas[i];
            }
    }
    if (ingreso) r.retencion = a.retencion;
    return r;
}

int TrimestreDe(const std::optional<int>& mes) {
    if (!mes || *mes < 1 || *mes > 9) return 3;
    return (*mes - 1) / 3;
}

void TotalesActividad::sumar(const std::optional<int>& mes, const ApunteRenta& apunte) {
    const int t = TrimestreDe(mes);
    if (apunte.ingreso) {
        retenciones[t] += apunte.retencion;
        ingresos[t] += apunte.importe;
        ingresosPeriodo[mes && *mes <= 8 ? 0 : 1] += apunte.importe;
    } else {
        gastos[t] += apunte.importe;
    }
}

ColumnasRenta GastosDificilJustificacion(const ColumnasRenta& diferencias, Importe coeficiente) {
    ColumnasRenta r{};
    Importe resto = TopeGastosDificilJustificacion();
    for (int q = 0; q < 4; ++q)
        r[q] = GastoDificilJustificacion(diferencias[q], coeficiente, resto);
    Importe restoAnual = TopeGastosDificilJustificacion();
    r[4] = GastoDificilJustificacion(diferencias[4], coeficiente, restoAnual);
    return r;
}

RendimientoActividad CalcularRendimiento(const TotalesActividad& t, Importe coeficiente) {
    RendimientoActividad r;
    for (int q = 0; q < 4; ++q) {
        r.ingresos[q] = t.ingresos[q];
        r.gastos[q] = t.gastos[q];
        r.retenciones[q] = t.retenciones[q];
        r.ingresos[4] += t.ingresos[q];
        r.gastos[4] += t.gastos[q];
        r.retenciones[4] += t.retenciones[q];
    }
    for (int c = 0; c < 5; ++c)
        r.diferencia[c] = r.ingresos[c] - r.gastos[c];
    r.dificil = GastosDificilJustificacion(r.diferencia, coeficiente);
    for (int c = 0; c < 5; ++c)
        r.neto[c] = r.diferencia[c] - r.dificil[c];
    return r;
}
