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
    {u"P", FiguraIva::Tipo, 43, 22},
    {u"I", FiguraIva::Tipo, 57, 23},
    {u"D", FiguraIva::Tipo, 58, 24},
    {u"G", FiguraIva::Tipo, 59, 25},
    {u"B", FiguraIva::Intracomunitaria, 60, 26},
    {u"C", FiguraIva::Intracomunitaria, 61, 38},
};

// The taxpayer's own deliveries and services, which charge VAT by their rate.
constexpr const char16_t* kEntregas[] = {u"+", u"A", u"F", u"P"};

// The compensations of the agricultural regime in 2016 (Ley 37/1992 art. 130.Tres): 12 % for
// agricultural and forestry goods, 10,5 % for livestock and fishing.
constexpr int64_t kCompensaciones[] = {120000, 105000};

// The operations that accrue when made even under the cash criterion (art. 163 nonies.Cuatro):
// of both sides, and of the income side alone.
constexpr const char16_t* kFueraDeCaja[] = {u"H", u"K", u"B", u"C", u"D", u"G"};
constexpr const char16_t* kFueraDeCajaIngresos[] = {u"I"};

bool EnLista(const QString& valor, std::initializer_list<const char16_t*> lista) {
    for (const char16_t* x : lista)
        if (Es(valor, x)) return true;
    return false;
}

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

QString ClasesEntregasSql() {
    return iva_asiento::ListaSql(iva_asiento::kEntregas);
}

bool MarcaIvaSi(const QString& deducible) {
    return iva_asiento::Es(deducible, u"Sí") || iva_asiento::Es(deducible, u"Si");
}

bool MarcaIvaNo(const QString& deducible) {
    return iva_asiento::Es(deducible, u"No");
}

QString MarcaIvaSiSql(const QString& columna) {
    // The statement's text compares without regard to case; the accent is told apart.
    return QStringLiteral("Trim('' & %1) IN ('Sí', 'Si')").arg(columna);
}

bool FueraDelCriterioDeCaja(const QString& tipoIG, const QString& claseMov) {
    for (const char16_t* c : iva_asiento::kFueraDeCaja)
        if (iva_asiento::Es(claseMov, c)) return true;
    if (iva_asiento::Es(tipoIG, u"I"))
        for (const char16_t* c : iva_asiento::kFueraDeCajaIngresos)
            if (iva_asiento::Es(claseMov, c)) return true;
    return false;
}

QString CondicionCriterioCajaSql() {
    return QStringLiteral("(Trim('' & ClaveCriterioCaja) = 'Z' AND NOT (Trim('' & ClaseMov) IN "
                          "%1 OR (TipoIG = 'I' AND Trim('' & ClaseMov) IN %2)))")
        .arg(iva_asiento::ListaSql(iva_asiento::kFueraDeCaja),
             iva_asiento::ListaSql(iva_asiento::kFueraDeCajaIngresos));
}

QString CondicionMesesIva(const QString& marcas, int anyo) {
    const QString caja = CondicionCriterioCajaSql();
    return QStringLiteral("((Fecha IS NULL OR Year(Fecha) = %3) AND ((NOT %2 AND "
                          "Nz(Month(Fecha), 12) IN %1) OR (%2 AND Year(FechaCobroCriterioCaja) = "
                          "%3 AND Month(FechaCobroCriterioCaja) IN %1)))")
        .arg(marcas, caja)
        .arg(anyo);
}

std::optional<int> MesIva(const std::optional<QDate>& fecha, const QString& claveCriterioCaja,
                          const std::optional<QDate>& fechaCobro, int anyo, const QString& tipoIG,
                          const QString& claseMov) {
    const bool fechada = fecha && fecha->isValid();
    if (fechada && fecha->year() != anyo) return std::nullopt;
    if (iva_asiento::Es(claveCriterioCaja, u"Z") && !FueraDelCriterioDeCaja(tipoIG, claseMov)) {
        // Collected another year, it belongs to that year's returns.
        if (!fechaCobro || !fechaCobro->isValid() || fechaCobro->year() != anyo)
            return std::nullopt;
        return fechaCobro->month();
    }
    // An entry without a date counts in the year's last period, as in its activity's totals.
    if (!fechada) return 12;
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
    // The farmer's own operations: he charges and deducts nothing (art. 129), but for the
    // intra-community acquisitions and reverse charges he owes, charged as anyone's.
    const bool agraria = Es(l.regimen, u"A");
    if (agraria && (!ingreso || !iva_asiento::EnLista(c, {u"B", u"C", u"I"}))) return d;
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
            // The surcharge is charged on the taxpayer's own deliveries alone (Ley 37/1992 art.
            // 156): a credit note of an acquisition or a reverse charge modifies none.
            d.recargo = l.porcentajeEquiva > Importe() && d.operacion == FiguraIva::Tipo
                            ? RecargoIva::Modificacion
                            : RecargoIva::Ninguno;
        }
        return d;
    }
    // Only the taxpayer's own operations not subject are his to declare in [61]: a purchase is
    // none of them.
    if (Es(c, u"X")) {
        if (ingreso) d.informativa = 64;
        return d;
    }
    if (!marcada) return d;
    // The compensation a farmer charged is deducted by the buyer who paid it (art. 134), its
    // rectification with it.
    if (iva_asiento::EnLista(c, {u"+", u"A", u"F", u"P"}))
        for (int64_t t : iva_asiento::kCompensaciones)
            if (l.porcentajeIva == Importe::desdeDiezmilesimas(t)) {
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
    // A purchase not subject is declared nowhere, but its invoice received is in the books.
    return !l.base.esCero() && RegimenDeclaraIva(l.regimen) &&
           (DestinoLineaIva(l).informativa != 0 ||
            (!iva_asiento::Es(l.tipoIG, u"I") && iva_asiento::Es(l.claseMov, u"X") &&
             !iva_asiento::Es(l.regimen, u"A")));
}
