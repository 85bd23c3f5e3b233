#pragma once

#include "listings/libro_registro.h"
#include "platform/text/importe.h"

#include <array>
#include <span>
#include <vector>

// The VAT summary of a direct-estimation activity: the VAT charged (issued invoices) and the VAT
// deductible (received ones) by quarter and rate, the equivalence surcharge charged, and the
// year's totals. Worked out from the activity's entries in exact amounts; the listing only lays
// the blocks out.

// A rate of the summary's rows, in their order, with the surcharge printed beside it.
struct TipoResumenIva {
    Importe tanto;
    const char* recargo; // the surcharge rate of the slot beside the row; nullptr none
};
// The seven rates: 4, 7, 16, 8, 18, 10 and 21 %.
std::span<const TipoResumenIva> TiposResumenIva();

// Rows of a block: the seven rates, "Otros tipos" for any other rate, then the rows of the VAT
// return that go by the kind of operation, not by rate: the intra-community acquisitions, the
// other reverse charges and the credit notes (modifications and rectifications).
inline constexpr int kFilasResumenIva = 11;
inline constexpr int kFilaOtrosTipos = 7;
inline constexpr int kFilaIntracomunitarias = 8;
inline constexpr int kFilaSujetoPasivo = 9;
inline constexpr int kFilaModificaciones = 10;

struct BaseCuota {
    Importe base;
    Importe cuota;
    bool operator==(const BaseCuota&) const = default;
};

// A quarter, or the year.
struct BloqueResumenIva {
    std::array<BaseCuota, kFilasResumenIva> devengado{};
    std::array<BaseCuota, kFilasResumenIva> deducible{};
    // The surcharge charged, by its rate as the VAT return's rows take it: 0,5, 1,4 and 5,2 %
    // (printed beside the rows of 4, 7 and 16 %), any other rate (beside "Otros tipos") and that
    // of the credit notes (beside "Modificaciones").
    std::array<Importe, 5> recargo{};
};

// Adds b's rows and surcharges to a's (a quarter to the year, an activity to another).
void SumarBloqueIva(BloqueResumenIva& a, const BloqueResumenIva& b);

struct ResumenIva {
    std::array<BloqueResumenIva, 4> trimestres{};
    BloqueResumenIva anual;
};

// The summary of the entries, each line counted as the VAT return counts it (DestinoLineaIva):
// what is output VAT is charged, what is deducted deductible; the general rate lines and ordinary
// deductions (and the agricultural compensations) go to the row of their rate, the rest to the
// row of their kind. A line that carries no VAT ("No", "Ex", unmarked), the regimes that settle
// none ("R", "E") and the simplified regime's quotas (of its own pages, not by rate) count for
// nothing. An entry counts in the quarter of its VAT period (MesIva): its date's month, or under
// the cash criterion ("Z") its collection's; undated, the fourth; not yet collected, none.
ResumenIva CalcularResumenIva(const std::vector<MovimientoLibro>& movimientos);
