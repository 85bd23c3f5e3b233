#include "listings/resumen_iva.h"

#include "core/globales.h"
#include "entries/iva_asiento.h"

// Named apart: the files of this folder are compiled together.
namespace resumen_iva {

constexpr TipoResumenIva kTipos[] = {
    {Importe::desdeEntero(4), "0,5"},    {Importe::desdeEntero(7), "1,4"},
    {Importe::desdeEntero(16), "5,2"},   {Importe::desdeEntero(8), nullptr},
    {Importe::desdeEntero(18), nullptr}, {Importe::desdeEntero(10), nullptr},
    {Importe::desdeEntero(21), nullptr},
};
static_assert(std::size(kTipos) == kFilaOtrosTipos);
// The surcharge rates of the return's rows, in the order of the slots.
constexpr Importe kRecargos[] = {Importe::desdeDiezmilesimas(5000),
                                 Importe::desdeDiezmilesimas(14000),
                                 Importe::desdeDiezmilesimas(52000)};
constexpr int kRanuraOtros = 3;
constexpr int kRanuraModificaciones = 4;

int FilaDelTipo(Importe tanto) {
    for (int k = 0; k < kFilaOtrosTipos; ++k)
        if (kTipos[k].tanto == tanto) return k;
    return kFilaOtrosTipos;
}

int RanuraDelRecargo(Importe tanto) {
    for (int k = 0; k < kRanuraOtros; ++k)
        if (kRecargos[k] == tanto) return k;
    return kRanuraOtros;
}

} // namespace resumen_iva

void SumarBloqueIva(BloqueResumenIva& a, const BloqueResumenIva& b) {
    for (int k = 0; k < kFilasResumenIva; ++k) {
        a.devengado[k].base += b.devengado[k].base;
        a.devengado[k].cuota += b.devengado[k].cuota;
        a.deducible[k].base += b.deducible[k].base;
        a.deducible[k].cuota += b.deducible[k].cuota;
    }
    for (size_t s = 0; s < a.recargo.size(); ++s)
        a.recargo[s] += b.recargo[s];
}

std::span<const TipoResumenIva> TiposResumenIva() {
    return resumen_iva::kTipos;
}

ResumenIva CalcularResumenIva(const std::vector<MovimientoLibro>& movimientos) {
    using namespace resumen_iva;
    ResumenIva r;
    for (const MovimientoLibro& m : movimientos) {
        if (!RegimenDeclaraIva(m.regimenIva)) continue;
        const std::optional<int> mes =
            MesIva(m.fecha.isValid() ? std::optional<QDate>(m.fecha) : std::nullopt,
                   m.claveCriterioCaja, m.fechaCobro, kAnyoFiscal, m.tipoIG, m.claseMov);
        if (!mes) continue;
        BloqueResumenIva& bloque = r.trimestres[(*mes - 1) / 3];
        for (const LineaIva& l : m.lineas) {
            const DestinoIva d = DestinoLineaIva({m.regimenIva, m.tipoIG, m.claseMov, l.deducible,
                                                  l.base, l.porcentajeEquiva, l.porcentajeIva});
            int k = FilaDelTipo(l.porcentajeIva);
            switch (d.figura) {
            case FiguraIva::Ninguna:
            case FiguraIva::Simplificado:
                continue;
            case FiguraIva::Tipo:
            case FiguraIva::Compensacion:
                break;
            case FiguraIva::Intracomunitaria:
                k = kFilaIntracomunitarias;
                break;
            case FiguraIva::SujetoPasivo:
                k = kFilaSujetoPasivo;
                break;
            case FiguraIva::Modificacion:
                k = kFilaModificaciones;
                break;
            }
            BaseCuota& celda = d.devengado ? bloque.devengado[k] : bloque.deducible[k];
            celda.base += l.base;
            celda.cuota += l.cuotaIva;
            if (d.recargo == RecargoIva::PorTipo)
                bloque.recargo[RanuraDelRecargo(l.porcentajeEquiva)] += l.cuotaEquivalencia;
            else if (d.recargo == RecargoIva::Modificacion)
                bloque.recargo[kRanuraModificaciones] += l.cuotaEquivalencia;
        }
    }
    for (const BloqueResumenIva& t : r.trimestres)
        SumarBloqueIva(r.anual, t);
    return r;
}
