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

// A rate of the summary's rows, in their order, with the slot of the surcharge it feeds and the
// surcharge rates that slot stands for.
struct TipoResumenIva {
    Importe tanto;
    int ranura;           // 1 to 3
    const char* recargos; // "0,5", "1-1,4", "4-5,2"
};
// The seven rates: 4, 7, 16, 8, 18, 10 and 21 %.
std::span<const TipoResumenIva> TiposResumenIva();

// Rows of a block: the seven rates, then "Otros tipos" for any other rate.
inline constexpr int kFilasResumenIva = 8;
inline constexpr int kFilaOtrosTipos = 7;

struct BaseCuota {
    Importe base;
    Importe cuota;
    bool operator==(const BaseCuota&) const = default;
};

// A quarter, or the year.
struct BloqueResumenIva {
    std::array<BaseCuota, kFilasResumenIva> devengado{};
    std::array<BaseCuota, kFilasResumenIva> deducible{};
    // The surcharge charged: slots 1 to 3 (printed beside the rows of 4, 7 and 16 %), then the
    // other rates' (beside "Otros tipos").
    std::array<Importe, 4> recargo{};
};

struct ResumenIva {
    std::array<BloqueResumenIva, 4> trimestres{};
    BloqueResumenIva anual;
};

// The summary of the entries. Issued invoices (TipoIG "I") are charged, the rest deductible; a
// VAT line "No" is left out, surcharge and all; any other line goes to the row of its rate. An
// entry counts in the quarter of its date's month, or under the cash criterion ("Z") of its
// collection's, as the VAT return counts it; one not yet collected counts nowhere.
ResumenIva CalcularResumenIva(const std::vector<MovimientoLibro>& movimientos);
