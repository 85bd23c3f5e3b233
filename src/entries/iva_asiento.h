#pragma once

#include "platform/text/importe.h"

#include <QDate>
#include <QString>
#include <optional>

// What an entry's VAT lines count for VAT and in which period, decided here once: the VAT return
// 303 adds its boxes from it, the VAT summary its rows and the VAT register checks its lines
// against it, so the same book gives the same figure wherever it is shown (Ley 37/1992 arts. 75,
// 84, 90, 91, 92 to 99, 161 and 163 terdecies; the 303's boxes as its instructions set them).

// The regimes whose entries a VAT return takes: general ("G"), agricultural ("A") and simplified
// ("S"). The surcharge ("R") and exempt ("E") regimes settle no VAT.
bool RegimenDeclaraIva(const QString& regimen);
// The same regimes as a list of an SQL statement: "('G', 'A', 'S')".
QString RegimenesIvaSql();
// The classes whose marked lines are intra-community acquisitions or their counterparts, outside
// the simplified regime (DestinoLineaIva), as a list of an SQL statement: "('B', 'C')".
QString ClasesIntracomunitariasSql();
// The classes of the taxpayer's own deliveries and services ("+", "A", "F", "P"), the only income
// that makes his volume of operations (Ley 37/1992 art. 121): not outlays paid in the client's
// name ("S"), nor what he acquires, imports or owes by reverse charge. As an SQL list.
QString ClasesEntregasSql();

// Whether an operation of this side ("I" income) and class accrues when it is made even under the
// cash criterion (Ley 37/1992 art. 163 nonies.Cuatro): exports and intra-community deliveries
// ("K", "H"), intra-community acquisitions and their counterparts ("B", "C"), imports ("D", "G")
// and the reverse charges the taxpayer owes (income of class "I").
bool FueraDelCriterioDeCaja(const QString& tipoIG, const QString& claseMov);

// The month (1 to 12) of the VAT period an entry counts in: its date's, by the month alone, or 12
// (the year's last period, as its activity's totals take it) for an undated entry; none for an
// entry dated in another year, which is no operation of the year's books. Under the cash
// criterion ("Z") its collection's, when collected in the year, and none for one not collected in
// the year; an operation the criterion leaves out (FueraDelCriterioDeCaja) by its date all the
// same. The returns select their entries by the same rule in the database (CondicionMesesIva).
std::optional<int> MesIva(const std::optional<QDate>& fecha, const QString& claveCriterioCaja,
                          const std::optional<QDate>& fechaCobro, int anyo, const QString& tipoIG,
                          const QString& claseMov);

// MesIva as the part of an SQL WHERE over Movimientos, for the months given as a list of marks
// "(?, ?)" bound twice, in the list's order.
QString CondicionMesesIva(const QString& marcas, int anyo);
// The entries under the cash criterion whose operation it reaches, as the part of an SQL WHERE.
QString CondicionCriterioCajaSql();

// The marks of a line's "I.V.A." column: "Sí" carries VAT, "No" is not liable to it ("Ex",
// exempt, and a line left unmarked are neither). Read in any case, with or without the accent and
// without the blanks around, as a transfer or an exchange file may carry them ("SI", "si"): the
// 303's and the 390's sums, the VAT summary and the VAT register read them here.
bool MarcaIvaSi(const QString& deducible);
bool MarcaIvaNo(const QString& deducible);
// The same marks as a condition of an SQL statement over the column given.
QString MarcaIvaSiSql(const QString& columna);

// The columns of a VAT line (and of its entry) that decide what it counts.
struct LineaIvaAsiento {
    QString regimen;   // RegimenIva of the entry
    QString tipoIG;    // "I" income (issued), anything else an expense (received)
    QString claseMov;  // the entry's class
    QString deducible; // "Sí" marks a line that carries VAT
    Importe base;
    Importe porcentajeEquiva;
    Importe porcentajeIva; // tells a compensation paid to a farmer from a purchase
};

// Where a line's VAT goes.
enum class FiguraIva {
    Ninguna,
    Tipo,             // output VAT by rate ([01] to [09]; a rate not of the year, [14]/[15]), or
                      // an ordinary deduction (interior, imports: [28] to [35])
    Intracomunitaria, // intra-community acquisitions: output [10]/[11], deduction [36] to [39]
    SujetoPasivo,     // other reverse-charge operations: output [12]/[13]
    Modificacion,     // a credit note: output [14]/[15], deduction [40]/[41]
    Compensacion,     // the compensations paid to farmers of the agricultural regime [42]
    Simplificado,     // the simplified regime's quotas of its own pages
};

// The surcharge of a line: none, in the row of its rate ([16] to [24]), or with the credit notes
// and the rates the return has no row for ([25]/[26]).
enum class RecargoIva { Ninguno, PorTipo, Modificacion };

struct DestinoIva {
    FiguraIva figura = FiguraIva::Ninguna;
    // The operation the line is of, a credit note's too (the one it rectifies): the yearly
    // summary 390 places a credit note by it.
    FiguraIva operacion = FiguraIva::Ninguna;
    bool devengado = false; // output VAT; otherwise deductible
    // The return's sums that take the base and the quota (0: by the rate, or none). Numbered as
    // the 303's import adds them up (its first page's boxes in the form's own numbering; the
    // simplified regime's quotas 1 to 3 of its third page).
    int casillaBase = 0, casillaCuota = 0;
    RecargoIva recargo = RecargoIva::Ninguno;
    // The additional information box that also takes the base: 32 intra-community supplies
    // (exempt), 65 exports (exempt), 64 not subject or reverse-charged; 0 none.
    int informativa = 0;
};

// What a line counts for VAT. Only a line marked "Sí" carries VAT. Outside the simplified and
// agricultural regimes: an income line of a class other than "X" charges output VAT when it is
// the taxpayer's own delivery or service ("+", "A", "F", "P": by its rate, with its surcharge),
// the counterpart of an intra-community acquisition ("B", "C") or another reverse-charge
// operation ("I"); a negative base of one of them is a credit note, its surcharge with the credit
// notes'. Any other income class charges nothing: an intra-community delivery or an export ("H",
// "K"), exempt by arts. 21 and 25 and declared as such; an import ("D", "G"), whose VAT is paid at
// customs; outlays ("S"), paid in the client's name and outside the base (art. 78.Tres.3.º);
// depreciation and employees ("M", "E"), which are no operation. An expense line is deductible by
// its class ("+", "A", "F", "P" interior, "I" interior capital goods, "D" and "G" imports, "B" and
// "C" intra-community), a negative base a rectification of that deduction; a purchase at 12 or
// 10,5 % of an interior class is the compensation paid to a farmer under the agricultural regime
// (art. 130.Tres), deducted as such (art. 134, [42]); outlays ("S", art. 97), operations not
// subject ("X") and any other class deduct nothing, nor rectify. Under the agricultural regime
// ("A", the farmer's own operations, as the income tax reads them) the farmer charges nothing on
// his sales and deducts nothing (art. 129.Uno and Dos): only the intra-community acquisitions'
// counterparts ("B", "C") and the reverse charges ("I") he owes are charged, as in the general
// regime. In the simplified regime only the quotas of its pages: intra-community acquisitions
// ("B", "C") and reverse charges ("I") due, capital goods ("C", "G", "I") deducted.
DestinoIva DestinoLineaIva(const LineaIvaAsiento& linea);

// Whether a VAT line is an operation of the VAT register books: one liable to VAT (its mark,
// trimmed, not "No"; an exempt one, "Ex", included) with an amount (base, quota or surcharge), and
// whatever its mark one with a base that the VAT return declares in its additional information
// (an intra-community delivery, an export, an operation not subject) or a purchase not subject
// outside the agricultural regime: every invoice issued or
// received is in the books (Real Decreto 1624/1992 arts. 63 and 64), and the return's figure is
// found in them. A line with a quota and no base is one: the return declares its quota. The
// register listing prints these lines and the file of the register books (model 340) declares
// them.
bool LineaLibrosIva(const LineaIvaAsiento& linea, const Importe& cuota,
                    const Importe& cuotaEquivalencia);

