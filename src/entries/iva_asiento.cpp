#include "entries/iva_asiento.h"

#include <QStringList>
#include <algorithm>

// Named apart: the files of this folder are compiled together.
namespace iva_asiento {

bool Es(const QString& valor, QStringView codigo) {
    return valor.trimmed().compare(codigo, Qt::CaseInsensitive) == 0;
}

// The deductions by the purchase's class: the sums of the base and of the quota.
struct Deduccion {
    const char16_t* clase;
    FiguraIva figura;
    int base, cuota;
};
constexpr Deduccion kDeducciones[] = {
    {u"+", FiguraIva::Tipo, 43, 22},
    {u"A", FiguraIva::Tipo, 43, 22},
    {u"F", FiguraIva::Tipo, 43, 22},
    {u"S", FiguraIva::Tipo, 43, 22},
    {u"P", FiguraIva::Tipo, 43, 22},
    {u"I", FiguraIva::Tipo, 57, 23},
    {u"D", FiguraIva::Tipo, 58, 24},
    {u"G", FiguraIva::Tipo, 59, 25},
    {u"B", FiguraIva::Intracomunitaria, 60, 26},
    {u"C", FiguraIva::Intracomunitaria, 61, 38},
};

// The taxpayer's own deliveries and services, which charge VAT by their rate.
constexpr const char16_t* kEntregas[] = {u"+", u"A", u"F", u"S", u"P"};

constexpr const char16_t* kRegimenes[] = {u"G", u"A", u"S"};

// The intra-community acquisitions of goods ("B") and of capital goods ("C"): their counterpart
// charges, the purchase deducts.
constexpr const char16_t* kIntracomunitarias[] = {u"B", u"C"};

// A list of codes as a list of an SQL statement: "('G', 'A', 'S')".
template <size_t N>
QString ListaSql(const char16_t* const (&codigos)[N]) {
    QStringList r;
    for (const char16_t* x : codigos)
        r << u'\'' + QString::fromUtf16(x) + u'\'';
    return u'(' + r.join(QStringLiteral(", ")) + u')';
}

} // namespace iva_asiento

bool RegimenDeclaraIva(const QString& regimen) {
    for (const char16_t* r : iva_asiento::kRegimenes)
        if (iva_asiento::Es(regimen, r)) return true;
    return false;
}

QString RegimenesIvaSql() {
    return iva_asiento::ListaSql(iva_asiento::kRegimenes);
}

QString ClasesIntracomunitariasSql() {
    return iva_asiento::ListaSql(iva_asiento::kIntracomunitarias);
}

bool MarcaIvaSi(const QString& deducible) {
    return iva_asiento::Es(deducible, u"Sí");
}

bool MarcaIvaNo(const QString& deducible) {
    return iva_asiento::Es(deducible, u"No");
}

std::optional<int> MesIva(const std::optional<QDate>& fecha, const QString& claveCriterioCaja,
                          const std::optional<QDate>& fechaCobro, int anyo) {
    if (iva_asiento::Es(claveCriterioCaja, u"Z")) {
        // Collected another year, it belongs to that year's returns.
        if (!fechaCobro || !fechaCobro->isValid() || fechaCobro->year() != anyo)
            return std::nullopt;
        return fechaCobro->month();
    }
    // An entry without a date counts in the year's last period, as in its activity's totals.
    if (!fecha || !fecha->isValid()) return 12;
    return fecha->month();
}

DestinoIva DestinoLineaIva(const LineaIvaAsiento& l) {
    using iva_asiento::Es;
    const QString& c = l.claseMov;
    const bool marcada = MarcaIvaSi(l.deducible);
    const bool ingreso = Es(l.tipoIG, u"I");
    const bool negativa = l.base < Importe();
    DestinoIva d;
    if (Es(l.regimen, u"S")) {
        if (ingreso && !Es(c, u"X")) {
            if (Es(c, u"K")) d.informativa = 65;
            if (Es(c, u"H")) d.informativa = 32;
            // An intra-community acquisition of capital goods is one too (art. 123.Uno.B).
            if (marcada && (Es(c, u"B") || Es(c, u"C")))
                d = {FiguraIva::Simplificado, FiguraIva::Simplificado, true, 0, 1, {},
                     d.informativa};
            if (marcada && Es(c, u"I"))
                d = {FiguraIva::Simplificado, FiguraIva::Simplificado, true, 0, 2, {},
                     d.informativa};
        } else if (ingreso) {
            d.informativa = 64;
        } else if (marcada && (Es(c, u"C") || Es(c, u"G") || Es(c, u"I"))) {
            d = {FiguraIva::Simplificado, FiguraIva::Simplificado, false, 0, 3};
        }
        return d;
    }
    if (ingreso && !Es(c, u"X")) {
        d.devengado = true;
        // An intra-community delivery and an export are exempt whatever their lines say.
        if (Es(c, u"H")) d.informativa = 32;
        if (Es(c, u"K")) d.informativa = 65;
        if (!marcada) return d;
        if (std::any_of(std::begin(iva_asiento::kIntracomunitarias),
                        std::end(iva_asiento::kIntracomunitarias),
                        [&c](const char16_t* k) { return Es(c, k); })) {
            d.operacion = FiguraIva::Intracomunitaria;
            d.casillaBase = 19;
            d.casillaCuota = 20;
        } else if (Es(c, u"I")) {
            d.operacion = FiguraIva::SujetoPasivo;
            d.casillaBase = 29;
            d.casillaCuota = 30;
        } else {
            for (const char16_t* e : iva_asiento::kEntregas)
                if (Es(c, e)) {
                    d.operacion = FiguraIva::Tipo;
                    if (!l.porcentajeEquiva.esCero()) d.recargo = RecargoIva::PorTipo;
                }
        }
        d.figura = d.operacion;
        if (negativa && d.operacion != FiguraIva::Ninguna) {
            // A credit note of any class that charges is a modification: the acquisitions'
            // boxes take no sign.
            d.figura = FiguraIva::Modificacion;
            d.casillaBase = 33;
            d.casillaCuota = 34;
            d.recargo = l.porcentajeEquiva > Importe() ? RecargoIva::Modificacion
                                                       : RecargoIva::Ninguno;
        }
        return d;
    }
    if (Es(c, u"X")) d.informativa = 64;
    if (!marcada) return d;
    // The compensation is deducted by whoever paid it, on a purchase from a farmer: the farmer's
    // own sale not subject deducts nothing (Ley 37/1992 art. 134).
    if (Es(l.regimen, u"A")) {
        if (ingreso) return d;
        d.figura = d.operacion = FiguraIva::Compensacion;
        d.casillaCuota = 39;
        return d;
    }
    for (const iva_asiento::Deduccion& k : iva_asiento::kDeducciones)
        if (Es(c, k.clase)) {
            d.figura = d.operacion = k.figura;
            d.casillaBase = k.base;
            d.casillaCuota = k.cuota;
        }
    // A credit note rectifies only a deduction its class made.
    if (negativa && d.operacion != FiguraIva::Ninguna) {
        d.figura = FiguraIva::Modificacion;
        d.casillaBase = 40;
        d.casillaCuota = 41;
    }
    return d;
}

bool LineaLibrosIva(const LineaIvaAsiento& l, const Importe& cuota,
                    const Importe& cuotaEquivalencia) {
    if (l.base.esCero() && cuota.esCero() && cuotaEquivalencia.esCero()) return false;
    if (!MarcaIvaNo(l.deducible)) return true;
    return !l.base.esCero() && RegimenDeclaraIva(l.regimen) && DestinoLineaIva(l).informativa != 0;
}
