#include "forms/import/importar_390.h"
#include "forms/import/libro_303.h"
#include "forms/import/paso_importacion.h"

#include <array>
#include <map>
#include <random>
#include <set>

// Random books of every regime, class, mark, date and the cash criterion through the real import
// of the 303, held to a second reading of the law written here from Ley 37/1992 as plain
// arithmetic over the entries this file writes: nothing of the program decides what a line counts
// or when. Every book counts; only the entries of another year are left out, as the law leaves
// them. The seed is printed with every failure; RUK_SEMILLA repeats a run.

namespace ley_iva_aleatoria_303 {

constexpr int kLibros = 300;

// One VAT line as written: its mark, base, rate, quota, surcharge rate and surcharge, in cents
// and hundredths of a percent.
struct LineaLey {
    QString marca;
    int64_t base = 0, tanto = 0, cuota = 0, tantoRecargo = 0, recargo = 0;
};

struct AsientoLey {
    QString regimen, tipo, clase;
    QDate fecha; // invalid: undated
    bool caja = false;
    QDate cobro; // invalid: not yet collected
    std::vector<LineaLey> lineas;
};

// The share of a base at a rate in hundredths of a percent, rounded half away from zero to the
// cent, as each invoice's quota is.
int64_t Cuota(int64_t base, int64_t tanto) {
    const int64_t p = base * tanto;
    return (p >= 0 ? p + 5000 : p - 5000) / 10000;
}

AsientoLey AsientoAlAzar(std::mt19937& motor) {
    const auto entre = [&](int a, int b) {
        return std::uniform_int_distribution<int>(a, b)(motor);
    };
    const auto de = [&](std::initializer_list<const char*> l) {
        return QString::fromUtf8(*(l.begin() + entre(0, int(l.size()) - 1)));
    };
    AsientoLey a;
    a.regimen = de({"G", "G", "G", "G", "A", "A", "S", "R", "E"});
    a.tipo = entre(0, 99) < 55 ? QStringLiteral("I") : QStringLiteral("G");
    a.clase =
        de({"+", "+", "+", "I", "S", "P", "A", "M", "E", "F", "B", "C", "D", "G", "H", "X", "K"});
    a.fecha = QDate(2016, 1, 1).addDays(entre(0, 365));
    const int fuera = entre(0, 99);
    const QDate dia = a.fecha;
    if (fuera < 3)
        a.fecha = QDate();
    else if (fuera < 6)
        a.fecha = a.fecha.addYears(entre(0, 1) ? 1 : -1);
    a.caja = entre(0, 99) < 25;
    if (a.caja && entre(0, 99) < 85) a.cobro = dia.addDays(entre(0, 120));
    const int64_t signo = entre(0, 99) < 10 ? -1 : 1;
    const bool conRecargo = a.tipo == u"I" && entre(0, 99) < 20;
    const int n = entre(1, 3);
    for (int l = 0; l < n; ++l) {
        LineaLey x;
        // 2016's rates, the compensations of the agricultural regime, earlier years' rates.
        static constexpr int64_t kTantos[] = {2100, 2100, 1000, 400, 400, 1200,
                                              1050, 1800, 1600, 800,  700, 0};
        x.tanto = kTantos[entre(0, 11)];
        x.base = signo * entre(1, 500000);
        x.cuota = Cuota(x.base, x.tanto);
        if (conRecargo) {
            static constexpr int64_t kRecargos[] = {520, 140, 50, 175, 400, 100};
            x.tantoRecargo = kRecargos[entre(0, 5)];
            x.recargo = Cuota(x.base, x.tantoRecargo);
        }
        // A quota with no base: the quota of a base booked elsewhere.
        if (x.tanto != 0 && entre(0, 99) < 3) x.base = 0;
        x.marca = x.tanto == 0 ? de({"No", "Ex", ""})
                               : de({"Sí", "Sí", "Sí", "Sí", "No", "Ex", "", "SI", "Si", "si", "sí",
                                     "SÍ", "S", "X"});
        a.lineas.push_back(x);
    }
    return a;
}

// Entries of every kind the summary has boxes for, each once, so that every run reaches them all
// besides the random books: own sales by rate, outside the cash criterion and collected under it;
// a credit note; a surcharge of each rate; acquisitions and a reverse charge; purchases of every
// kind by rate, and a rectified one.
std::vector<AsientoLey> AsientosDeMuestra() {
    std::vector<AsientoLey> v;
    const auto asiento = [&v](const char* tipo, const char* clase, int64_t base, int64_t tanto,
                              int64_t tantoRecargo = 0, bool caja = false) {
        AsientoLey a;
        a.regimen = QStringLiteral("G");
        a.tipo = QString::fromLatin1(tipo);
        a.clase = QString::fromLatin1(clase);
        a.fecha = QDate(2016, 3, 15);
        a.caja = caja;
        if (caja) a.cobro = QDate(2016, 5, 2);
        a.lineas.push_back({QStringLiteral("Sí"), base, tanto, Cuota(base, tanto), tantoRecargo,
                            Cuota(base, tantoRecargo)});
        v.push_back(a);
    };
    for (const int64_t t : {400, 1000, 2100}) {
        asiento("I", "+", 10000, t);
        asiento("I", "+", 20000, t, 0, true);
        asiento("I", "B", 30000, t);
    }
    asiento("I", "+", -5000, 2100, 520);
    for (const int64_t r : {50, 100, 400, 175, 140, 520})
        asiento("I", "+", 40000, 2100, r);
    asiento("I", "I", 50000, 2100);
    for (const char* clase : {"+", "I", "D", "G", "B", "C"})
        for (const int64_t t : {400, 700, 800, 1000, 1600, 1800, 2100})
            asiento("G", clase, 60000, t);
    asiento("G", "+", -7000, 2100);
    return v;
}

// What the 303 declares, box by box, in cents (the program's form's numbering).
using Cajas = std::map<std::pair<int, int>, int64_t>;

// The second reading. Each rule with its article of Ley 37/1992.
struct Ley {
    std::array<Cajas, 4> trimestres;
    // The annual summary 390 from the year's entries: pages 2 to 4 box by box, the volumes of
    // operations of page 7 and the cash criterion's marks of page 1.
    Cajas anual;
    bool cajaIngresos = false, cajaGastos = false;
    // The year's volume of operations in the last 303 (art. 121), in cents.
    int64_t volumen303 = 0;

    static bool Marcada(const QString& marca) {
        const QString m = marca.trimmed().toLower();
        return m == u"sí" || m == u"si";
    }

    // The quarter an entry is declared in: none for one of another year (not of the year's
    // books); the month of its date, the last period for an undated one; under the cash
    // criterion that of its collection, none when not collected in the year (art. 163 terdecies),
    // but for the operations the criterion never reaches, which accrue when made (art. 163
    // nonies.Cuatro: exports and intra-community deliveries, intra-community acquisitions,
    // imports, the reverse charges the taxpayer owes).
    void anadirAnual(const AsientoLey& a);

    static std::optional<int> Trimestre(const AsientoLey& a) {
        if (a.fecha.isValid() && a.fecha.year() != 2016) return std::nullopt;
        const bool fuera = QStringList{"H", "K", "B", "C", "D", "G"}.contains(a.clase) ||
                           (a.tipo == u"I" && a.clase == u"I");
        if (a.caja && !fuera) {
            if (!a.cobro.isValid() || a.cobro.year() != 2016) return std::nullopt;
            return (a.cobro.month() - 1) / 3;
        }
        return ((a.fecha.isValid() ? a.fecha.month() : 12) - 1) / 3;
    }

    void anadir(const AsientoLey& a) {
        anadirAnual(a);
        const std::optional<int> t = Trimestre(a);
        if (!t) return;
        Cajas& c = trimestres[*t];
        const auto sumar = [&c](int hoja, int casilla, int64_t v) { c[{hoja, casilla}] += v; };
        const bool ingreso = a.tipo == u"I";
        const QString& k = a.clase;
        for (const LineaLey& l : a.lineas) {
            const bool si = Marcada(l.marca);
            // The surcharge and exempt regimes settle no VAT in this return (arts. 154 and 20).
            if (a.regimen == u"R" || a.regimen == u"E") continue;
            if (a.regimen == u"S") {
                // The simplified regime: only what its own pages settle (arts. 122 and 123): the
                // intra-community acquisitions and reverse charges due, the capital goods
                // deducted; its exempt supplies and exports, and its supplies not subject, are
                // declared by their base.
                if (ingreso && k == u"K") sumar(4, 3, l.base);
                if (ingreso && k == u"H") sumar(4, 2, l.base);
                if (ingreso && k == u"X") sumar(4, 4, l.base);
                if (ingreso && si && (k == u"B" || k == u"C")) sumar(3, 82, l.cuota);
                if (ingreso && si && k == u"I") sumar(3, 84, l.cuota);
                if (!ingreso && si && (k == u"C" || k == u"G" || k == u"I")) sumar(3, 86, l.cuota);
                continue;
            }
            // The agricultural regime is the farmer's own operations: he charges and deducts
            // nothing (art. 129.Uno and Dos), but for the intra-community acquisitions and the
            // reverse charges he owes (art. 129.Uno, 2.º and 3.º), charged as anyone's.
            if (a.regimen == u"A" && !(ingreso && si && (k == u"B" || k == u"C" || k == u"I")))
                continue;
            if (ingreso) {
                // The taxpayer's own supplies not subject (arts. 7 and 68 to 70), exempt
                // intra-community supplies (art. 25) and exports (art. 21): their bases, and no
                // VAT whatever the line says.
                if (k == u"X") sumar(4, 4, l.base);
                if (k == u"H") sumar(4, 2, l.base);
                if (k == u"K") sumar(4, 3, l.base);
                if (!si) continue;
                const bool negativa = l.base < 0;
                if (k == u"B" || k == u"C" || k == u"I") {
                    // An intra-community acquisition (art. 85) or another reverse charge (art.
                    // 84.Uno.2.º); a credit note of either is a modification (art. 80).
                    const int b = negativa ? 33 : k == u"I" ? 29 : 19;
                    sumar(1, b, l.base);
                    sumar(1, b + 1, l.cuota);
                    continue;
                }
                // Only the taxpayer's own supplies charge VAT (art. 4): not an import, paid at
                // customs (art. 77), nor outlays outside the base (art. 78.Tres.3.º), nor
                // depreciation or employees, which are no supply.
                if (!(k == u"+" || k == u"A" || k == u"F" || k == u"P")) continue;
                if (negativa) {
                    // A credit note modifies the base and the quota (art. 80), the surcharge's
                    // with it.
                    sumar(1, 33, l.base);
                    sumar(1, 34, l.cuota);
                    if (l.tantoRecargo > 0) {
                        sumar(1, 35, l.base);
                        sumar(1, 36, l.recargo);
                    }
                    continue;
                }
                // By the rates of 2016 (arts. 90 and 91). Lawful difference: a rate that is not
                // of 2016 can only be a correction of an earlier year's operation (art. 89),
                // declared with the modifications.
                const int fila = l.tanto == 2100 ? 1 : l.tanto == 1000 ? 4 : l.tanto == 400 ? 7 : 0;
                if (fila) {
                    sumar(1, fila, l.base);
                    sumar(1, fila + 2, l.cuota);
                } else {
                    sumar(1, 33, l.base);
                    sumar(1, 34, l.cuota);
                }
                if (l.tantoRecargo != 0) {
                    // The surcharge by its rates of 2016 (art. 161). Lawful difference: the
                    // tobacco's 1,75 % has no row of its own in the form, which places it where
                    // it can: it is held to the surcharges' total below. Any other rate is a
                    // correction, with the surcharge's modifications.
                    const int r = l.tantoRecargo == 520   ? 10
                                  : l.tantoRecargo == 140 ? 13
                                  : l.tantoRecargo == 50  ? 16
                                  : l.tantoRecargo == 175 ? -1
                                                          : 35;
                    if (r > 0) {
                        sumar(1, r, l.base);
                        sumar(1, r == 35 ? 36 : r + 2, l.recargo);
                    } else {
                        sumar(0, 1, l.base);
                        sumar(0, 2, l.recargo);
                    }
                }
                continue;
            }
            if (!si) continue;
            // Deductions (art. 92): what the taxpayer bore on his own purchases. Outlays are the
            // client's (arts. 78.Tres.3.º and 97); a purchase not subject bore none;
            // depreciation and employees are no purchase; exports and intra-community supplies
            // are no purchase either.
            const bool interior = k == u"+" || k == u"A" || k == u"F" || k == u"P";
            if (interior && (l.tanto == 1200 || l.tanto == 1050)) {
                // The compensation paid to a farmer (arts. 130.Tres and 134): [42].
                sumar(1, 39, l.cuota);
                continue;
            }
            int b = 0, q = 0;
            if (interior) b = 43, q = 22;
            if (k == u"I") b = 57, q = 23;
            if (k == u"D") b = 58, q = 24;
            if (k == u"G") b = 59, q = 25;
            if (k == u"B") b = 60, q = 26;
            if (k == u"C") b = 61, q = 38;
            if (!b) continue;
            // A rectified deduction (art. 114).
            if (l.base < 0) b = 40, q = 41;
            sumar(1, b, l.base);
            sumar(1, q, l.cuota);
        }
    }
};

// The year's summary 390 as the law reads the year's entries (the program's form's numbering):
// only what the summary takes from the entries, as no 303 of the year is stored here.
void Ley::anadirAnual(const AsientoLey& a) {
    // An entry of another year is none of the year's books.
    if (a.fecha.isValid() && a.fecha.year() != 2016) return;
    const bool ingreso = a.tipo == u"I";
    const QString& k = a.clase;
    const bool propia = k == u"+" || k == u"A" || k == u"F" || k == u"P";
    // The general regime's entries; of the farmer's, only the acquisitions and reverse charges he
    // owes (art. 129.Uno, 2.º and 3.º). The simplified regime settles by its own pages, the
    // surcharge and exempt regimes settle nothing (arts. 122, 154 and 20).
    // The simplified regime's income of the year, each line by its own mark: its volume of
    // operations (art. 121).
    if (a.regimen == u"S" && ingreso)
        for (const LineaLey& l : a.lineas)
            if (Marcada(l.marca)) anual[{7, 19}] += l.base;
    const bool general = a.regimen == u"G";
    if (!general && !(a.regimen == u"A" && ingreso && (k == u"B" || k == u"C" || k == u"I")))
        return;
    const bool fuera = QStringList{"H", "K", "B", "C", "D", "G"}.contains(k) ||
                       (ingreso && k == u"I");
    const bool caja = a.caja && !fuera;
    // Page 1: the taxpayer is under the cash criterion, or the recipient of operations under
    // it, when the year has such an entry on that side (arts. 163 undecies and terdecies).
    if (caja) (ingreso ? cajaIngresos : cajaGastos) = true;
    // Collected (or paid) in the year: the rest waits for its collection (art. 163 terdecies).
    const bool enElAnyo = !caja || (a.cobro.isValid() && a.cobro.year() == 2016);
    for (const LineaLey& l : a.lineas) {
        if (!Marcada(l.marca)) continue;
        const bool negativa = l.base < 0;
        const auto par = [this](int hoja, int b, const LineaLey& x) {
            anual[{hoja, b}] += x.base;
            anual[{hoja, b + 1}] += x.cuota;
        };
        if (ingreso) {
            if (propia) {
                // The volume of operations (art. 121): the taxpayer's own supplies of the year;
                // those under the cash criterion, collected or not, by the date they would have
                // accrued without it (art. 121.Tres), in a box of their own.
                anual[{7, caja ? 38 : 18}] += l.base;
                // The last 303's [80] for one exonerated from the summary: the same volume in one
                // sum, the cash criterion's supplies at their date too (art. 121.Tres).
                volumen303 += l.base;
                if (!enElAnyo) continue;
                // By the rates of 2016 (arts. 90 and 91); the cash criterion's collected sales in
                // their own boxes. A credit note, and a rate not of 2016 (an earlier year's
                // operation corrected, art. 89), are modifications (art. 80).
                int b = l.tanto == 400 ? 1 : l.tanto == 1000 ? 3 : l.tanto == 2100 ? 5 : 0;
                if (negativa || !b)
                    b = 23;
                else if (caja)
                    b += 99;
                par(2, b, l);
                if (l.tantoRecargo == 0) continue;
                // The surcharge with its delivery (art. 161), by the rows the summary has for
                // its rates; a credit note's with the surcharge's modifications.
                const int r = negativa                ? 37
                              : l.tantoRecargo == 50  ? 29
                              : l.tantoRecargo == 100 ? 31
                              : l.tantoRecargo == 400 ? 33
                              : l.tantoRecargo == 175 ? 35
                              : l.tantoRecargo == 140 ? 42
                                                      : 44;
                anual[{2, r}] += l.base;
                anual[{2, r + 1}] += l.recargo;
                continue;
            }
            if (k == u"I") {
                // Another reverse charge the taxpayer owes (art. 84.Uno.2.º), its credit note
                // with it.
                par(2, 21, l);
                continue;
            }
            if (k == u"B" || k == u"C") {
                // An intra-community acquisition of goods (art. 85) by its rate, its credit note
                // with it; one of an earlier year's rate is a modification. Lawful difference:
                // an acquisition at a rate the summary has no row for is named by the import and
                // left out, its deduction with it (below).
                const int b = l.tanto == 400 ? 15 : l.tanto == 1000 ? 17 : l.tanto == 2100 ? 19 : 0;
                if (b)
                    par(2, b, l);
                else if (negativa && (l.tanto == 700 || l.tanto == 800 || l.tanto == 1600 ||
                                      l.tanto == 1800))
                    par(2, 23, l);
            }
            continue;
        }
        if (!enElAnyo) continue;
        // Deductions (art. 92) by the kind of purchase and its rate. Lawful difference: the
        // compensation paid to a farmer [42] (arts. 130.Tres and 134) is taken from the year's
        // stored returns, and none is stored here.
        if (propia && (l.tanto == 1200 || l.tanto == 1050)) continue;
        struct Fila {
            const char16_t* clase;
            int hoja;
            int pares[7]; // 4, 7, 8, 10, 16, 18 % and any other rate
        };
        static constexpr Fila kFilas[] = {{u"+", 3, {2, 4, 71, 32, 6, 73, 34}},
                                          {u"I", 3, {14, 16, 79, 40, 18, 81, 48}},
                                          {u"D", 3, {26, 28, 87, 54, 30, 89, 56}},
                                          {u"G", 4, {23, 25, 27, 29, 31, 33, 35}},
                                          {u"B", 4, {38, 40, 2, 45, 61, 4, 74}},
                                          {u"C", 4, {63, 65, 6, 47, 72, 8, 76}}};
        const QString fila = propia ? QStringLiteral("+") : k;
        for (const Fila& f : kFilas) {
            if (fila != f.clase) continue;
            if ((k == u"B" || k == u"C") &&
                !(l.tanto == 400 || l.tanto == 1000 || l.tanto == 2100 ||
                  (negativa && (l.tanto == 700 || l.tanto == 800 || l.tanto == 1600 ||
                                l.tanto == 1800))))
                break;
            if (negativa) {
                // A rectified deduction (art. 114).
                anual[{4, 84}] += l.base;
                anual[{4, 56}] += l.cuota;
                break;
            }
            static constexpr int64_t kTantos[] = {400, 700, 800, 1000, 1600, 1800};
            int b = f.pares[6];
            for (int t = 0; t < 6; ++t)
                if (l.tanto == kTantos[t]) b = f.pares[t];
            par(f.hoja, b, l);
            break;
        }
    }
}

class LeyIvaAleatoria303 : public Libro303 {
protected:
    void Escribir(const AsientoLey& a) {
        QVariantList v{kCodigo303,
                       a.tipo,
                       a.regimen,
                       a.fecha.isValid() ? QVariant(a.fecha) : QVariant(),
                       a.clase,
                       a.caja ? QVariant(QStringLiteral("Z")) : QVariant(),
                       a.cobro.isValid() ? QVariant(a.cobro) : QVariant()};
        QString columnas = QStringLiteral("Codigo, TipoIG, RegimenIva, Fecha, ClaseMov, "
                                          "ClaveCriterioCaja, FechaCobroCriterioCaja");
        for (size_t n = 1; n <= a.lineas.size(); ++n) {
            const LineaLey& l = a.lineas[n - 1];
            columnas += QStringLiteral(", IvaDeducible%1, BaseImponible%1, PorcentajeIva%1, "
                                       "CuotaIva%1, PorcentajeEquiva%1, CuotaEquivalencia%1")
                            .arg(n);
            const auto dinero = [](int64_t c) {
                return QVariant::fromValue(Importe::desdeCentimos(c));
            };
            v << l.marca << dinero(l.base) << dinero(l.tanto) << dinero(l.cuota)
              << dinero(l.tantoRecargo) << dinero(l.recargo);
        }
        QStringList marcas(v.size(), QStringLiteral("?"));
        DbDatos.execute(QStringLiteral("INSERT INTO Movimientos (") + columnas +
                            QStringLiteral(") VALUES (") + marcas.join(u", ") + u')',
                        v);
    }

    int64_t Centimos(int hoja, int casilla) const {
        return Importe::desdeDouble(Casilla(hoja, casilla)).value_or(Importe()).diezmilesimas() /
               100;
    }
};

// The boxes held to the law's figure one by one: the rate rows [01] to [09], the surcharge rows
// of 5,2, 1,4 and 0,5 % when no tobacco surcharge shares them, [10] to [15], [25]/[26] (with the
// tobacco's, when it fell there), [28] to [42], [59] to [61] and the simplified regime's quotas;
// and of the year's summary 390, every box of its pages 2 to 4 (output VAT by rate and under the
// cash criterion, acquisitions, reverse charges, modifications, surcharges by rate, deductions of
// every kind by rate and their rectifications), the volumes of operations and the cash
// criterion's marks. The first book also holds an entry of every kind the summary has boxes for.
// About 35 to 120 s of a Debug build: each of its three hundred books imports the 303 of every
// quarter and the year's 390 through the forms engine.
TEST_F(LeyIvaAleatoria303, CadaCasillaComoLaLey) {
    // Read as an unsigned number: a seed above the largest int is repeated too.
    const uint32_t semilla = qEnvironmentVariableIsSet("RUK_SEMILLA")
                                 ? qgetenv("RUK_SEMILLA").toUInt()
                                 : std::random_device{}();
    SCOPED_TRACE("semilla " + std::to_string(semilla) + " (RUK_SEMILLA repite la serie)");
    std::mt19937 motor(semilla);
    contribuyente = ContribuyentePrueba(false);
    contribuyente.poner(QStringLiteral("IvaTrimestre4"), QStringLiteral("C"));
    // A leasing of premises: exonerated from the summary, so the last 303 gives the volume.
    ActividadIva({{QStringLiteral("TipoActividad"), QStringLiteral("E")},
                  {QStringLiteral("Regimen"), QStringLiteral("G")},
                  {QStringLiteral("Epigrafe"), QStringLiteral("8612")},
                  {QStringLiteral("Descripcion"), QStringLiteral("Alquiler de locales")},
                  {QStringLiteral("ActividadPrincipal"), QStringLiteral("Sí")}});
    const std::pair<int, int> kCasillas[] = {
        {1, 1},  {1, 3},  {1, 4},  {1, 6},  {1, 7},  {1, 9},  {1, 19}, {1, 20}, {1, 29},
        {1, 30}, {1, 33}, {1, 34}, {1, 43}, {1, 22}, {1, 57}, {1, 23}, {1, 58}, {1, 24},
        {1, 59}, {1, 25}, {1, 60}, {1, 26}, {1, 61}, {1, 38}, {1, 40}, {1, 41}, {1, 39},
        {4, 2},  {4, 3},  {4, 4},  {3, 82}, {3, 84}, {3, 86}};
    // The summary's boxes the books filled, by the law's reading: a run must reach each kind.
    std::set<std::pair<int, int>> alcanzadas;
    for (int n = 0; n < kLibros && !HasFailure(); ++n) {
        SCOPED_TRACE("libro " + std::to_string(n));
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ?"), {kCodigo303});
        Ley ley;
        const int asientos = std::uniform_int_distribution<int>(4, 30)(motor);
        Espacio().beginTrans();
        if (n == 0)
            for (const AsientoLey& a : AsientosDeMuestra()) {
                Escribir(a);
                ley.anadir(a);
            }
        for (int i = 0; i < asientos; ++i) {
            const AsientoLey a = AsientoAlAzar(motor);
            Escribir(a);
            ley.anadir(a);
        }
        Espacio().commitTrans();
        for (int t = 0; t < 4; ++t) {
            SCOPED_TRACE("trimestre " + std::to_string(t + 1));
            Importar(QStringLiteral("303"), QString::number(t + 1), false, false);
            Cajas& c = ley.trimestres[t];
            for (const auto& [hoja, casilla] : kCasillas)
                EXPECT_EQ(Centimos(hoja, casilla), (c[{hoja, casilla}]))
                    << "hoja " << hoja << ", casilla " << casilla;
            // The surcharges: each rate row when the tobacco's took none of them, and their
            // total with the tobacco's always.
            const bool tabaco = c[{0, 1}] != 0 || c[{0, 2}] != 0;
            int64_t recargos = 0, recargosLey = c[{0, 2}] + c[{1, 36}];
            for (const int fila : {10, 13, 16}) {
                recargos += Centimos(1, fila + 2);
                recargosLey += c[{1, fila + 2}];
                if (!tabaco) {
                    EXPECT_EQ(Centimos(1, fila), (c[{1, fila}])) << "casilla " << fila;
                    EXPECT_EQ(Centimos(1, fila + 2), (c[{1, fila + 2}])) << "casilla " << fila + 2;
                }
            }
            recargos += Centimos(1, 36);
            EXPECT_EQ(recargos, recargosLey) << "recargos";
            if (t == 3) {
                EXPECT_EQ(Centimos(4, 76), ley.volumen303) << "volumen de operaciones";
            }
            if (!tabaco) {
                EXPECT_EQ(Centimos(1, 35), (c[{1, 35}])) << "casilla 35";
            }
        }
        // The year's summary, gathered from the same entries.
        SCOPED_TRACE("390");
        Declarante390 d;
        d.codigo = kCodigo303;
        d.clave = u'E' + kCodigo303;
        PasoImportacion paso;
        Resultado390 r;
        Calcular390(DbDatos, d, r, paso);
        // Every box of pages 2 to 4 the summary wrote or the law fills, and the volumes.
        std::set<std::pair<int, int>> cajas{{7, 18}, {7, 19}, {7, 38}};
        for (const auto& [k, v] : r.numeros)
            if (k.hoja >= 2 && k.hoja <= 4) cajas.insert({k.hoja, k.numero});
        for (const auto& [k, v] : ley.anual) {
            cajas.insert(k);
            if (v != 0) alcanzadas.insert(k);
        }
        for (const auto& k : cajas) {
            const auto i = r.numeros.find({k.first, k.second});
            const double v = i == r.numeros.end() ? 0 : i->second;
            EXPECT_EQ(Importe::desdeDouble(v).value_or(Importe()).diezmilesimas() / 100,
                      ley.anual[k])
                << "hoja " << k.first << ", casilla " << k.second;
        }
        const auto marca = [&r](Casilla390 k) {
            const auto i = r.textos.find(k);
            return i != r.textos.end() && i->second == u"X";
        };
        EXPECT_EQ(marca(kCriterioCajaSi390), ley.cajaIngresos) << "criterio de caja";
        EXPECT_EQ(marca(kDestinatarioCajaSi390), ley.cajaGastos) << "destinatario";
    }
    if (HasFailure()) return;
    // Own supplies by rate and under the cash criterion, acquisitions, reverse charges,
    // modifications, surcharges by rate and their modification; deductions of every kind and
    // their rectification; both volumes.
    std::vector<std::pair<int, int>> alcanzables{
        {2, 1},  {2, 3},  {2, 5},  {2, 15}, {2, 17}, {2, 19}, {2, 21}, {2, 23},  {2, 29},
        {2, 31}, {2, 33}, {2, 35}, {2, 37}, {2, 42}, {2, 44}, {2, 100}, {2, 102}, {2, 104},
        {4, 38}, {4, 45}, {4, 74}, {4, 63}, {4, 47}, {4, 76}, {4, 84},  {4, 56},  {7, 18},
        {7, 19}, {7, 38}};
    for (const auto& [hoja, pares] :
         {std::pair{3, std::array{2, 4, 71, 32, 6, 73, 34}}, {3, {14, 16, 79, 40, 18, 81, 48}},
          {3, {26, 28, 87, 54, 30, 89, 56}}, {4, {23, 25, 27, 29, 31, 33, 35}}})
        for (const int b : pares)
            alcanzables.push_back({hoja, b});
    for (const auto& k : alcanzables)
        EXPECT_TRUE(alcanzadas.contains(k))
            << "ningún libro llenó la hoja " << k.first << ", casilla " << k.second;
}

} // namespace ley_iva_aleatoria_303
