// The import of the annual VAT summary 390 from a book of 100,000 entries of one general-regime
// taxpayer spread over 2016 (sales and purchases at 21, 10 and 4 %, some with the equivalence
// surcharge, some with two VAT lines, credit notes, cash-criterion entries, capital goods,
// intra-community acquisitions and their counterparts, exports), its VAT activities and the four
// stored 303 returns of the year. Goal: under 400 ms for the gathering of the summary from the
// data file, which is the whole of the import's reading; writing its boxes into the form is a
// few hundred assignments.

#include "instalacion_bench.h"
#include "libro_bench.h"

#include "core/bases_datos.h"
#include "forms/import/importar_390.h"
#include "forms/import/paso_importacion.h"

#include <benchmark/benchmark.h>

namespace {

const QString kCodigoImp390 = QStringLiteral("A1");

void LibroImp390() {
    Espacio().beginTrans();
    LlenarLibroIvaBench({.codigo = kCodigoImp390, .entradas = EntradasBench(100000),
                         .otroRegimen = QStringLiteral("S"), .clasesIngreso = "HKBCIX",
                         .pasoIngreso = 2, .clasesGasto = "IAFEBCDG", .pasoGasto = 3});
    // The activities: the shop, main, and a simplified-regime bar.
    DbDatos.execute(QStringLiteral("INSERT INTO Iva (Codigo, TipoActividad, Regimen, Epigrafe, "
                                   "Descripcion, ActividadPrincipal) VALUES (?, 'E', 'G', "
                                   "'6521', 'Tienda', 'Sí')"),
                    {kCodigoImp390});
    DbDatos.execute(QStringLiteral("INSERT INTO Iva (Codigo, TipoActividad, Regimen, Epigrafe, "
                                   "Descripcion, CuotaDevengada) VALUES (?, 'E', 'S', '6721', "
                                   "'Bar', 2500)"),
                    {kCodigoImp390});
    // The four quarters' returns, filed: every box of page 1 and the results of page 4.
    const QString clave = u'E' + kCodigoImp390;
    for (int t = 1; t <= 4; ++t) {
        const QString trimestre = QString::number(t);
        for (int casilla = 1; casilla <= 63; ++casilla)
            GrabarCasillaBench(clave, QStringLiteral("303E"), trimestre, 1, casilla, 100.0 * casilla);
        for (int casilla = 1; casilla <= 40; ++casilla)
            GrabarCasillaBench(clave, QStringLiteral("303E"), trimestre, 4, casilla,
                               casilla == 34 ? 1000.0 - 600 * t : 1.0);
    }
    Espacio().commitTrans();
}

void Importar390(benchmark::State& estado) {
    Declarante390 d;
    d.codigo = kCodigoImp390;
    d.clave = u'E' + kCodigoImp390;
    d.compensar = true;
    Resultado390 r;
    for (auto _ : estado) {
        PasoImportacion paso;
        r = Resultado390();
        Calcular390(DbDatos, d, r, paso);
    }
    // [05] and [99], for a look at the figures.
    estado.counters["casilla05"] = r.numeros[{2, 5}];
    estado.counters["casilla99"] = r.numeros[{7, 18}];
}

} // namespace

int main(int argc, char** argv) {
    return MainInstalacionBench(argc, argv, kCodigoImp390, [] {
        LibroImp390();
        benchmark::RegisterBenchmark("Importar390/resumenDelAnyo", Importar390)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RunSpecifiedBenchmarks();
    });
}
