#pragma once

#include "platform/text/importe.h"

#include <QString>
#include <array>
#include <optional>

// What an activity's entries count for income tax and the yield they give, decided here once:
// the accumulation writes the activity's quarterly totals from it (which its card, its 130 and its
// 131 read) and the activity's yield statement shows it, so the same book gives the same figure
// wherever it is shown.

// The columns of an entry that decide what it counts.
struct AsientoRenta {
    QString claseMov;
    QString tipoIG;     // "I" income, anything else an expense
    QString regimenIva; // "R" surcharge, "A" agriculture and "E" exempt take the whole invoice
    QString deducible1; // "Ex" keeps an exempt purchase at its bases
    std::array<bool, 3> irpf{};
    std::array<Importe, 3> bases{};
    // Each line's VAT mark ("Sí" carries VAT) and its quota with its surcharge.
    std::array<QString, 3> deducibles{};
    std::array<Importe, 3> cuotas{};
    Importe importeFactura;
    Importe retencion;
};

// What an entry adds to its activity's figures.
struct ApunteRenta {
    bool ingreso = false;
    Importe importe;
    Importe retencion; // of an income only
};

// Nothing for an entry that counts for no figure: a fund provision or outlay (classes "P" and
// "S"), one with no line marked for income tax, the purchase of a capital good (classes "I",
// "C" and "G": only its depreciation is an expense of the year), or the income entry that is the
// counterpart of an acquisition the taxpayer pays the VAT of (classes "B", "C", "D", "G" and "I":
// an intra-community acquisition, an import, a reverse charge), which the VAT return books as
// output VAT and is no income. An income under the surcharge or the agricultural regime counts
// its invoice with the withholding, as does an expense under those or the exempt regime (an "Ex"
// first line excepted); any other income the bases of its lines marked for income tax, and any
// other expense those bases with the quota of each such line the taxpayer cannot deduct (not
// marked "Sí", or of a class that deducts nothing): VAT not deductible is part of the cost of
// what was bought (the accounting rules that the corporate-tax law follows, to which art. 28 of
// the Ley del IRPF refers).
std::optional<ApunteRenta> RentaDeAsiento(const AsientoRenta& asiento);

// Whether the taxpayer deducts the VAT quota of an expense's line (0 to 2): one marked "Sí" of a
// class that deducts (DestinoLineaIva), or under the simplified regime one of its current
// purchases or capital goods; none under the surcharge, agricultural or exempt regimes.
bool CuotaDeducibleRenta(const AsientoRenta& asiento, int linea);

// The fund provisions and outlays (classes "P" and "S"): neither income nor expense of the
// activity, nor an operation with a third party.
bool ProvisionOSuplido(const QString& claseMov);

// Whether an entry of the class is an operation the 347 declares when marked for it: not a fund
// provision or outlay, nor an operation art. 33.2 of Real Decreto 1065/2007 leaves out of it
// whatever the mark: imports ("D", "G") and exports ("K"), intra-community operations, which the
// 349 declares ("B", "C", "H"), and payrolls ("E"), which the 190 declares.
bool Operacion347(const QString& claseMov);
// The classes Operacion347 leaves out, as a list of an SQL statement.
QString ClasesFuera347Sql();

// Whether an entry that bore an income-tax withholding is left out of the 347 whatever its mark
// (art. 33.2 of Real Decreto 1065/2007): the payer declares it in the 190, so neither the payer
// nor the one he paid declares it in the 347. Rents are decided apart: the lessor declares the
// rents he received whatever the tenant withheld; the rents paid to a lessor whose rents bore a
// withholding are the 180's, decided per lessor.
bool RetenidaFuera347(const QString& claseMov, const Importe& retencion);

// Whether the instalment 131 deducts the withholding of an entry of a business activity under
// modules. The 131 of a quarter deducts the withholdings made in it under art. 95.6.2.º of the
// Reglamento del IRPF (art. 110.3 b)): the 1 % that a business paying for them withholds from the
// activity's own sales and services. Those are its income entries of the classes of a sale or a
// service: "+" (its ordinary operations) and "X", "H" and "K" (the same operations not subject,
// reverse-charged, delivered to another member state or exported: a bricklayer under modules
// working as a subcontractor invoices without VAT and bears the 1 % all the same). Rent ("A")
// bears the withholding of art. 101.8 of the Ley del IRPF and fees ("F") that of art. 101.5 a),
// both deducted only in the yearly return; fund provisions and outlays ("S", "P") are no income,
// and the other classes (counterparts, imports, depreciation, employees) no operation of the
// activity with a payer. A withholding is made when the income is paid (art. 78.1 of the
// Reglamento): the 131 takes each by the month of its entry, or under the cash criterion of its
// collection (CondicionMesesImportacion).
bool RetencionDeducible131(const QString& tipoIG, const QString& claseMov);
// The same as a condition of an SQL statement over the columns TipoIG and ClaseMov.
QString CondicionRetencion131();

// The quarter of a month: 1 to 3 give 0, 4 to 6 give 1, 7 to 9 give 2, anything else (also no
// date) 3.
int TrimestreDe(const std::optional<int>& mes);

// The figures of an activity's entries counted for income tax, by the quarter of the entry date.
struct TotalesActividad {
    std::array<Importe, 4> ingresos{};
    std::array<Importe, 4> gastos{};
    std::array<Importe, 4> retenciones{};
    std::array<Importe, 2> ingresosPeriodo{}; // months 1 to 8, months 9 to 12

    void sumar(const std::optional<int>& mes, const ApunteRenta& apunte);
};

// The quarters 1 to 4 and the year, in that order.
using ColumnasRenta = std::array<Importe, 5>;

// The allowance for expenses hard to justify of each quarter's difference, the quarters sharing
// the yearly limit in order, and of the year's difference on its own.
ColumnasRenta GastosDificilJustificacion(const ColumnasRenta& diferencias, Importe coeficiente);

// The yield of a direct-estimation activity by quarter and for the year: income, expenses,
// withholdings, their difference, the allowance for expenses hard to justify at the coefficient
// the activity applies (CoeficienteGastosAplicable) and the net yield before it is taxed.
struct RendimientoActividad {
    ColumnasRenta ingresos{}, gastos{}, retenciones{}, diferencia{}, dificil{}, neto{};
};
RendimientoActividad CalcularRendimiento(const TotalesActividad& totales, Importe coeficiente);
