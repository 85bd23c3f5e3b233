#pragma once

#include <QString>
#include <QStringList>
#include <compare>
#include <map>
#include <set>

class BaseDatos;
class CasillasImportacion;
class ImpresoCargado;
class PasoImportacion;
struct FuenteImportacion;
struct ImportacionImpreso;

// The annual VAT summary 390 from the taxpayer's VAT activities, representatives, the stored 303
// returns of the year and the year's general-regime entries. Pages: 1 identification, 2 output
// VAT, 3 and 4 deductible VAT, 5 and 6 the simplified regime, 7 results and volume.

// A box of the form: page and box number.
struct Casilla390 {
    int hoja = 0;
    int numero = 0;
    friend auto operator<=>(const Casilla390&, const Casilla390&) = default;
};

// Boxes of the form that have no place in the older layout and that the import writes: the
// output VAT under the cash criterion by rate ([643]/[644] at 4 %, [645]/[646] at 10 %,
// [647]/[648] at 21 %), its volume of operations [653], and the "Sí" of the two cash-criterion
// questions of section 1, whose "No" are boxes 55 and 57.
inline constexpr Casilla390 kCaja390Base4{2, 100};
inline constexpr Casilla390 kCaja390Base10{2, 102};
inline constexpr Casilla390 kCaja390Base21{2, 104};
inline constexpr Casilla390 kVolumenCaja390{7, 38};
inline constexpr Casilla390 kCriterioCajaSi390{1, 54};
inline constexpr Casilla390 kDestinatarioCajaSi390{1, 56};

// What the import fills: numbers and texts by box, the boxes it marks as fixed (a value set by
// the import, which the recalculation keeps), and what the user is told.
struct Resultado390 {
    std::map<Casilla390, double> numeros;
    std::map<Casilla390, QString> textos;
    std::set<Casilla390> fijas;
    // No activity outside the simplified regime and the leasing of premises.
    bool exonerado = false;
    // The activities the form has no room for, and the periods of the year without a stored 303
    // with what the summary took from the entries and what from the stored returns, each a
    // paragraph of the closing notice.
    QStringList avisos;
};

// Whose summary: the taxpayer code, the key of its stored forms (prefix and code), whether it
// files its 303 by month, and whether a fourth-quarter (or December) amount in its favour is
// carried forward ("C") rather than refunded.
struct Declarante390 {
    QString codigo;
    QString clave;
    bool mensual = false;
    bool compensar = false;
};

// Gathers the summary from the data file into r. Reads go through paso (the reporter's retry);
// when the user gives a read up, what r holds by then is what had been gathered.
void Calcular390(BaseDatos& db, const Declarante390& declarante, Resultado390& r,
                 PasoImportacion& paso);

// The import finds no VAT activity of the taxpayer: the summary starts from them, and the user
// is told where to add them.
void AvisarSinActividadesIva390();

// Writes a result into the loaded form.
void Escribir390(CasillasImportacion& c, const Resultado390& r);

// The section of the 390 in the import of the summaries: gathers, writes and tells the user.
void Importar390(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso);
