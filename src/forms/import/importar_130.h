#pragma once

#include "forms/import/importar_modelo.h"
#include "forms/import/pagos_fraccionados.h"

#include <array>
#include <vector>

class BaseDatos;
class ImpresoCargado;
class PasoImportacion;
struct ImportacionImpreso;

// The instalment 130 of activities under direct estimation (Reglamento del IRPF, art. 110.1 a)
// and c), 110.2, 110.3): the yield of the year to date with the allowance for expenses hard to
// justify, its 20 % (8 % for the part of it earned in Ceuta and Melilla), the instalments of earlier quarters, the
// withholdings, 2 % of the quarter's agricultural income, the minoration, the compensation of
// earlier negative results and the habitual-residence deduction. Each rule is a function of its
// amounts; Liquidar130 puts them together and Importar130 reads the books for it.

// The amounts of a direct activity, by quarter (index 0 the first).
struct SumasDirecta {
    std::array<Importe, 4> ingresos{}, gastos{}, retenciones{}, ingresosAgrarios{},
        retencionesAgrarias{};
    Importe coeficiente; // the percentage of expenses hard to justify it applies
    bool ceutaMelilla = false; // its premises are in Ceuta or Melilla
};

// From the first quarter to this one.
Importe HastaTrimestre(const std::array<Importe, 4>& importes, int trimestre);

// The business yield of a group of activities (the share already taken): its income, its
// expenses with the allowance for those hard to justify (the coefficient over the positive
// yield, from what the allowance of the year has left, which it uses up), the net yield and the
// instalment at the rate given.
struct RendimientoDirecta {
    Importe ingresos, gastos, neto, pago;
};
RendimientoDirecta CalcularRendimientoDirecta(Importe ingresos, Importe gastos,
                                              Importe coeficiente, Importe& provision,
                                              Importe tanto);

// [05]: the positive [07] of earlier quarters, less their [16] when the deduction applies now;
// never below 0.
Importe PagosAnteriores130(Importe anteriores07, Importe anteriores16);

// [09] and [10]: 2 % of the quarter's agricultural income, and its withholdings when there is
// any instalment to take them from.
struct PagoAgrario {
    Importe pago, retenciones;
};
PagoAgrario CalcularPagoAgrario(Importe ingresos, Importe retenciones);

// [12]: [07] + [11], 0 when negative.
Importe SumaPagosPrevios(Importe pago07, Importe pago11);

// [16] before it is limited to [17]: 2 % of the positive net yield, at most the quarterly limit;
// or, with agricultural income, 2 % of it, at most what the year's limit has left after the
// earlier quarters. None above the foreseen income limit.
Importe DeduccionVivienda130(const ViviendaHabitual& vivienda, Importe neto03,
                             Importe ingresosAgrarios08, Importe anteriores16,
                             Importe estimacion);

// [14], [15], [16] and [17] from [12], [13], the negative results not yet compensated and the
// deduction found: [15] and [16] only take a positive amount, [16] no more than what is left.
struct Total130 {
    Importe diferencia, compensacion, vivienda, total;
};
Total130 TotalLiquidacion130(Importe suma12, Importe minoracion13, Importe pendiente,
                             Importe vivienda);

// [04]: 20 % of a positive [03], none of a [03] not above 0 (art. 110.1 a)). The part of [03]
// with the right to the Ceuta and Melilla deduction, the yield of the activities there, pays 8 %
// instead (art. 110.2): that yield as the whole yield leaves it, never below 0 nor above [03],
// so that a loss of the activities elsewhere lowers it first and a loss there lowers the rest.
// One product rounded once: 20 % of [03] less the 12 points the reduced part is spared.
Importe PagoRendimiento130(Importe neto03, Importe netoCeutaMelilla);

struct Entrada130 {
    int trimestre = 1;
    Importe participacion = Importe::desdeEntero(100);
    QString pagoHipoteca;
    // The taxpayer's direct activities, each with its own yield and allowance.
    std::vector<SumasDirecta> actividades;
    Importe rendimientoAnterior; // of all the taxpayer's activities, the year before
    ValoresAnteriores anteriores;

    bool hayCeutaMelilla() const;
};

struct Resultado130 {
    std::array<Importe, 37> casillas{}; // by box number of page 1
    bool avisarMinoracion = false;
    QString pagoHipoteca;
};
Resultado130 Liquidar130(const Entrada130& e);

// The boxes of page 1 that the form keeps from earlier quarters.
inline constexpr int kCasillasAnteriores130[] = {7, 15, 32, 36};

// The taxpayer's direct activities as the 130 reads them, from the quarterly totals the
// accumulation stored: e's activities with the coefficient each applies and where it is, and the
// yield of the year before. Answers how many activities there are.
int LeerActividades130(BaseDatos& db, const QString& codigo, Entrada130& e,
                       Importe& netoAnterior);

// The section of the import frame: reads the taxpayer's direct activities and the stored earlier
// quarters, and writes page 1. Without direct activities it says so and writes nothing.
void Importar130(ImpresoCargado& impreso, ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso);
