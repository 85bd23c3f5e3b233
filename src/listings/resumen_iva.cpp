#include "listings/resumen_iva.h"

#include "core/globales.h"
#include "listings/resumen_act_directa.h"

// Named apart: the files of this folder are compiled together.
namespace resumen_iva {

constexpr TipoResumenIva kTipos[] = {
    {Importe::desdeEntero(4), 1, "0,5"},    {Importe::desdeEntero(7), 2, "1-1,4"},
    {Importe::desdeEntero(16), 3, "4-5,2"}, {Importe::desdeEntero(8), 2, "1-1,4"},
    {Importe::desdeEntero(18), 3, "4-5,2"}, {Importe::desdeEntero(10), 2, "1-1,4"},
    {Importe::desdeEntero(21), 3, "4-5,2"},
};
static_assert(std::size(kTipos) == kFilaOtrosTipos);

int FilaDelTipo(Importe tanto) {
    for (int k = 0; k < kFilaOtrosTipos; ++k)
        if (kTipos[k].tanto == tanto) return k;
    return kFilaOtrosTipos;
}

void Sumar(BloqueResumenIva& a, const BloqueResumenIva& b) {
    for (int k = 0; k < kFilasResumenIva; ++k) {
        a.devengado[k].base += b.devengado[k].base;
        a.devengado[k].cuota += b.devengado[k].cuota;
        a.deducible[k].base += b.deducible[k].base;
        a.deducible[k].cuota += b.deducible[k].cuota;
    }
    for (size_t s = 0; s < a.recargo.size(); ++s)
        a.recargo[s] += b.recargo[s];
}

} // namespace resumen_iva

std::span<const TipoResumenIva> TiposResumenIva() {
    return resumen_iva::kTipos;
}

ResumenIva CalcularResumenIva(const std::vector<MovimientoLibro>& movimientos) {
    using namespace resumen_iva;
    ResumenIva r;
    for (const MovimientoLibro& m : movimientos) {
        QDate fecha = m.fecha;
        if (m.criterioCaja()) {
            // Collected the next year, it belongs to that year's returns.
            if (!m.fechaCobro || m.fechaCobro->year() != kAnyoFiscal) continue;
            fecha = *m.fechaCobro;
        }
        BloqueResumenIva& bloque = r.trimestres[TrimestreDelMes(fecha) - 1];
        const bool devengado = m.tipoIG == u"I";
        for (const LineaIva& l : m.lineas) {
            if (l.deducible == u"No") continue;
            const int k = FilaDelTipo(l.porcentajeIva);
            BaseCuota& celda = devengado ? bloque.devengado[k] : bloque.deducible[k];
            celda.base += l.base;
            celda.cuota += l.cuotaIva;
            if (devengado && l.porcentajeEquiva > Importe())
                bloque.recargo[k == kFilaOtrosTipos ? 3 : kTipos[k].ranura - 1] +=
                    l.cuotaEquivalencia;
        }
    }
    for (const BloqueResumenIva& t : r.trimestres)
        Sumar(r.anual, t);
    return r;
}
