// Credit notes: a negative total is the invoice with the sign turned, in the entry window and in
// the generators alike.

#include "apoyo/apoyo.h"
#include "entries/calcula_iva.h"
#include "entries/campos_movimiento.h"
#include "entries/generador_importes.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace abonos_prueba {

// The rates of 2016, each alone and with its equivalence surcharge; in hundredths of a percent,
// which are the cents of the rate read as an amount.
struct Tipos {
    const char* iva;
    const char* recargo;
    int64_t centesimasIva;
    int64_t centesimasRecargo;
};
constexpr Tipos kTipos[] = {
    {"21", "0", 2100, 0}, {"21", "5.2", 2100, 520}, {"10", "0", 1000, 0}, {"10", "1.4", 1000, 140},
    {"4", "0", 400, 0},   {"4", "0.5", 400, 50},    {"0", "0", 0, 0},
};

constexpr int64_t kMayorTotal = 30000; // 300,00, in cents

// The totals the entry window is tried with, each slower than the generators' whole split: every
// cent up to 4,00 and a spread of cents beyond.
bool TotalDeLaVentana(int64_t centimos) {
    return centimos <= 400 || centimos % 101 == 0;
}

Importe C(int64_t centimos) {
    return Importe::desdeCentimos(centimos);
}

// Whether some base and its quotas add up to a positive target, in integer cents: the sum grows
// with the base, so only the bases next to target / (1 + rates) can reach it.
bool AlgunaBaseAlcanza(int64_t objetivo, const Tipos& t) {
    const int64_t cerca = objetivo * 10000 / (10000 + t.centesimasIva + t.centesimasRecargo);
    for (int64_t b = std::max<int64_t>(0, cerca - 5); b <= cerca + 5; ++b)
        if (b + CentimosDeTasa(b, t.centesimasIva) + CentimosDeTasa(b, t.centesimasRecargo) ==
            objetivo)
            return true;
    return false;
}

// A withholding of 15 % of the total, with its sign.
int64_t Retencion15(int64_t centimos) {
    return CentimosDeTasa(centimos, 1500);
}

struct Linea {
    Importe base, cuota, recargo;
    friend bool operator==(const Linea&, const Linea&) = default;
};

Linea Negada(const Linea& l) {
    return {-l.base, -l.cuota, -l.recargo};
}

Linea EnLaVentana(int64_t total, int64_t retencion, const Tipos& t) {
    CamposMov c;
    c[CampoMov::Total] = TextoImporte(C(total));
    c[CampoMov::Retencion] = TextoImporte(C(retencion));
    c[CampoMov::PorcentajeIva1] = TextoImporte(C(t.centesimasIva));
    c[CampoMov::PorcentajeEquiva1] = TextoImporte(C(t.centesimasRecargo));
    QString marca = kTotalCalculado;
    CalculaIva(c, marca, CampoMov::Total);
    return {ImporteDe(c[CampoMov::BaseImponible1]), ImporteDe(c[CampoMov::CuotaIva1]),
            ImporteDe(c[CampoMov::CuotaEquivalencia1])};
}

// Negative totals typed in the entry window, at every rate, with and without withholding: the
// lines are the mirror of the invoice's, and add up to the total typed whenever some base does.
TEST(Abonos, LaVentanaCuadraElAbonoComoLaFactura) {
    for (const Tipos& t : kTipos) {
        for (const bool conRetencion : {false, true}) {
            SCOPED_TRACE(std::string(t.iva) + " % + " + t.recargo + " %" +
                         (conRetencion ? " con retención" : ""));
            int fallos = 0;
            for (int64_t total = 1; total <= kMayorTotal && fallos < 5; ++total) {
                if (!TotalDeLaVentana(total))
                    continue;
                const int64_t retencion = conRetencion ? Retencion15(total) : 0;
                const Linea factura = EnLaVentana(total, retencion, t);
                const Linea abono = EnLaVentana(-total, -retencion, t);
                const Importe suma = abono.base + abono.cuota + abono.recargo - C(-retencion);
                const bool cuadra = !AlgunaBaseAlcanza(total + retencion, t) || suma == C(-total);
                if (abono != Negada(factura) || !cuadra) {
                    ++fallos;
                    ADD_FAILURE() << "-" << total << " cents: " << abono.base.texto().toStdString()
                                  << " / " << abono.cuota.texto().toStdString() << " / "
                                  << abono.recargo.texto().toStdString() << " against "
                                  << factura.base.texto().toStdString();
                }
            }
        }
    }
}

// The generators likewise, for every total from -0,01 to -300,00: the daily rows and the periodic
// ones (with withholding) of a negative total are the mirror of the positive one's, total
// included, and their parts make the total they keep.
TEST(Abonos, AjustarBaseCuadraElAbonoComoLaFactura) {
    struct Generador {
        const char* nombre;
        bool conRetencion;
    };
    const Generador generadores[] = {{"sin retención", false}, {"con retención", true}};
    for (const Generador& g : generadores) {
        for (const Tipos& t : kTipos) {
            SCOPED_TRACE(std::string(g.nombre) + " " + t.iva + " % + " + t.recargo + " %");
            const Importe iva = C(t.centesimasIva);
            const Importe recargo = C(t.centesimasRecargo);
            int fallos = 0;
            for (int64_t total = 1; total <= kMayorTotal && fallos < 5; ++total) {
                const int64_t retencion = g.conRetencion ? Retencion15(total) : 0;
                const AjusteBase factura = AjustarBase(C(total), C(retencion), iva, recargo);
                const AjusteBase abono = AjustarBase(C(-total), C(-retencion), iva, recargo);
                const bool espejo = abono.base == -factura.base && abono.iva == -factura.iva &&
                                    abono.recargo == -factura.recargo &&
                                    abono.total == -factura.total;
                const bool cuadra =
                    abono.base + abono.iva + abono.recargo == abono.total + C(-retencion) &&
                    (!AlgunaBaseAlcanza(total + retencion, t) || abono.total == C(-total));
                if (!espejo || !cuadra) {
                    ++fallos;
                    ADD_FAILURE() << "-" << total << " cents: " << abono.base.texto().toStdString()
                                  << " / " << abono.iva.texto().toStdString() << " / "
                                  << abono.recargo.texto().toStdString() << " = "
                                  << abono.total.texto().toStdString() << " against "
                                  << factura.total.texto().toStdString();
                }
            }
        }
    }
}

} // namespace abonos_prueba
