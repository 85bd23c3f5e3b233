#pragma once

#include "forms/import/importar_modelo.h"
#include "forms/import/pagos_fraccionados.h"

#include <QList>
#include <array>

class ImpresoCargado;
class PasoImportacion;
struct ImportacionImpreso;

// The instalment 131 of activities under objective estimation (Reglamento del IRPF, art. 110.1
// b) and c), 110.2, 110.3): the amount of each business activity as its card worked it out (4, 3
// or 2 % of its yield by its employees, halved in Ceuta and Melilla), 2 % of the income of the
// activities without data-base (the group "9999") and of the agricultural ones, the quarter's
// withholdings, the minoration, the compensation of earlier negative results and the
// habitual-residence deduction. Each rule is a function of its amounts; Liquidar131 puts them
// together and Importar131 reads the books for it.

// A business activity under modules in the quarter, as its card left it.
struct ActividadModulos {
    QString epigrafe;
    Importe neto, cuota;
};

// One of the form's four activity rows: the epigraph, the yield, the percentage of the amount
// over the yield (four decimals) and the amount. The fourth gathers the fourth and every later
// activity, under the last one's epigraph.
struct FilaActividad131 {
    QString epigrafe;
    Importe neto, tanto, cuota;
};
std::array<FilaActividad131, 4> FilasActividades131(const QList<ActividadModulos>& actividades);

// The epigraph as the row shows it: five characters, of which the form's box takes the groups
// 691.9, 659.4 and 453 by their first four.
QString EpigrafeEnFila(const QString& epigrafe);

struct Entrada131 {
    int trimestre = 1;
    Importe participacion = Importe::desdeEntero(100);
    QString pagoHipoteca;
    QList<ActividadModulos> actividades;
    bool hayAgrarias = false; // agricultural activities other than the group "9999"
    Importe ingresosAgrarios, retencionesAgrarias;
    Importe ingresos9999, retenciones9999;
    Importe retencionesMovimientos; // of the business activities' entries (RetencionDeducible131)
    std::array<Importe, 4> volumenAgrario{}; // every agricultural activity's income, by quarter
    Importe rendimientoAnterior;             // of all the taxpayer's activities, the year before
    ValoresAnteriores anteriores;
};

struct Resultado131 {
    std::array<Importe, 51> casillas{}; // by box number of page 1
    std::array<QString, 43> epigrafes;  // the rows' epigraph boxes
    bool avisarMinoracion = false;
    QString pagoHipoteca;
};
Resultado131 Liquidar131(const Entrada131& e);

// The boxes of page 1 that the form keeps from earlier quarters.
inline constexpr int kCasillasAnteriores131[] = {9, 12, 44};

// The section of the import frame: reads the module activities, the quarter's withholdings and
// the stored earlier quarters, and writes page 1. Without business or agricultural (other than
// "9999") activities it says so and writes nothing.
void Importar131(ImpresoCargado& impreso, ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso);
