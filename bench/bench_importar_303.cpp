// The import of model 303 for one quarter from a book of 100,000 entries of one general-regime
// taxpayer, spread over 2016: sales and purchases at 21, 10 and 4 %, some with the equivalence
// surcharge, some with two VAT lines, some credit notes, some under the cash criterion collected
// up to three months later, capital goods, intra-community and export entries, and the first
// quarter's stored return to carry from. Goal: under 300 ms for the form window's whole command
// (clearing, import and recalculation); the import and the recalculation are measured apart.
//
// The form is loaded over an installation laid out in a temporary directory, with the forms
// database the build compiled.

#include "impreso_bench.h"
#include "instalacion_bench.h"
#include "libro_bench.h"

#include "core/bases_datos.h"
#include "forms/engine/recalculo.h"
#include "forms/import/importar_modelo.h"

#include <benchmark/benchmark.h>

#include <tuple>

namespace {

const QString kCodigoImp303 = QStringLiteral("A1");
const QString kTrimestreImp303 = QStringLiteral("2");

void LibroImp303() {
    Espacio().beginTrans();
    LlenarLibroIvaBench({.codigo = kCodigoImp303, .entradas = EntradasBench(100000),
                         .otroRegimen = QStringLiteral("E"), .clasesIngreso = "HK", .pasoIngreso = 2,
                         .clasesGasto = "IAFEBMS", .pasoGasto = 3, .irpf = true});
    // The first quarter's return, filed: its total output VAT, and an amount to compensate on
    // page 4.
    for (const auto& [hoja, casilla, valor] : {std::tuple{1, 21, 5000.0}, {4, 33, 1234.56}})
        GrabarCasillaBench(u'E' + kCodigoImp303, QStringLiteral("303E"), QStringLiteral("1"), hoja,
                           casilla, valor);
    Espacio().commitTrans();
}

ImpresoBench* gImpreso303 = nullptr;

// What the form window's import command does: clear, import, recalculate.
void ImportarDesdeLaVentana(benchmark::State& estado) {
    ImpresoBench& f = *gImpreso303;
    for (auto _ : estado) {
        LimpiarParaImportar(f.impreso);
        ImportarDatosModelo(f.datos, f.fuente);
        RecalcularModelo(f.impreso, 1, 0);
    }
    // [27] and [71] of the quarter, for a look at the figures.
    estado.counters["casilla71"] = f.impreso.campo(4, 34).ValorNume;
    estado.counters["casilla27"] = f.impreso.campo(1, 21).ValorNume;
}

void SoloImportar(benchmark::State& estado) {
    ImpresoBench& f = *gImpreso303;
    for (auto _ : estado)
        ImportarDatosModelo(f.datos, f.fuente);
}

// The window's part alone: the recalculation of the imported form.
void SoloRecalculo(benchmark::State& estado) {
    ImpresoBench& f = *gImpreso303;
    LimpiarParaImportar(f.impreso);
    ImportarDatosModelo(f.datos, f.fuente);
    for (auto _ : estado)
        RecalcularModelo(f.impreso, 1, 0);
}

} // namespace

int main(int argc, char** argv) {
    return MainInstalacionBench(argc, argv, kCodigoImp303, [] {
        LibroImp303();
        ImpresoBench impreso(QStringLiteral("303"), kTrimestreImp303, kCodigoImp303,
                             QDate(2016, 7, 10));
        gImpreso303 = &impreso;
        benchmark::RegisterBenchmark("Importar303/comandoDeLaVentana", ImportarDesdeLaVentana)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark("Importar303/soloImportacion", SoloImportar)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark("Importar303/soloRecalculo", SoloRecalculo)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RunSpecifiedBenchmarks();
        gImpreso303 = nullptr;
    });
}
