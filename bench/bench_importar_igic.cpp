// The Canary IGIC returns over a book of 100,000 entries of one general-regime taxpayer spread
// over 2016 (sales and purchases at 7, 3, 0, 9,5, 13,5 and 20 %, some with two lines, some
// credit notes, some under the cash criterion, some from agricultural suppliers), its IGIC
// activities and the four stored 420 returns of the year. Goals: the 420 of a quarter, the form
// window's whole command (clearing, import and recalculation), under 300 ms; the 425 the same
// way under 50 ms; the 425 draft of its four pages to PDF under 500 ms.
//
// The forms are loaded over an installation laid out in a temporary directory, with the forms
// database and page pictures the build compiled.

#include "impreso_bench.h"
#include "instalacion_bench.h"
#include "libro_bench.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "forms/engine/recalculo.h"
#include "forms/import/importar_modelo.h"
#include "forms/import/importar_resumenes.h"
#include "forms/output/borrador.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

namespace {

const QString kCodigoIgic = QStringLiteral("A1");

// The IGIC rates of a line, drawn one in ten; IGIC has no equivalence surcharge.
constexpr std::array<TipoIvaBench, 10> kTiposIgic = {
    TipoIvaBench{700, 0}, {700, 0}, {700, 0}, {700, 0}, {300, 0},
    {300, 0},             {0, 0},   {950, 0}, {1350, 0}, {2000, 0}};

void LibroIgic() {
    Espacio().beginTrans();
    // Ordinary entries only; 3 % of the purchases from agricultural suppliers.
    LlenarLibroIvaBench({.codigo = kCodigoIgic,
                         .entradas = EntradasBench(100000),
                         .otroRegimen = QStringLiteral("A"),
                         .otroRegimenSobreCien = 3,
                         .otroRegimenSoloGastos = true,
                         .conClases = false,
                         .recargoSobreCien = 0,
                         .tipos = kTiposIgic});
    // The four 420 of the year, stored whole (every box of page 1), and three activities.
    for (int t = 1; t <= 4; ++t)
        for (int casilla = 1; casilla <= 58; ++casilla)
            GrabarCasillaBench(QString(u'E' + kCodigoIgic), QStringLiteral("420E"),
                               QString::number(t), 1, casilla,
                               casilla == 20 && t == 4 ? -80.0 : casilla * 10.5 + t);
    for (int a = 1; a <= 3; ++a)
        DbDatos.execute(QStringLiteral("INSERT INTO IGIC (Codigo, Regimen, Epigrafe, Descripcion, "
                                       "CuotaDevengada, CuotaSoportada, CuotaDerivada) VALUES (?, "
                                       "?, ?, ?, ?, ?, ?)"),
                        {kCodigoIgic, a == 3 ? QStringLiteral("S") : QStringLiteral("G"),
                         QStringLiteral("653%1").arg(a), QStringLiteral("Tienda %1").arg(a),
                         1234.56 * a, 100.0 * a, 900.0 * a});
    Espacio().commitTrans();
}

ImpresoBench* g420 = nullptr;
ImpresoBench* g425 = nullptr;

// What the form window's import command does: clear, import, recalculate.
void Importar420DesdeLaVentana(benchmark::State& estado) {
    ImpresoBench& f = *g420;
    for (auto _ : estado) {
        LimpiarParaImportar(f.impreso);
        ImportarDatosModelo(f.datos, f.fuente);
        RecalcularModelo(f.impreso, 1, 0);
    }
    estado.counters["resultado"] = f.impreso.campo(1, 20).ValorNume;
}

void Importar425DesdeLaVentana(benchmark::State& estado) {
    ImpresoBench& f = *g425;
    for (auto _ : estado) {
        LimpiarParaImportar(f.impreso);
        ImportarDatosResumenes(f.datos, f.fuente);
        RecalcularModelo(f.impreso, 1, 0);
    }
    estado.counters["ingresos"] = f.impreso.campo(3, 125).ValorNume;
}

void Borrador425EnPdf(benchmark::State& estado) {
    ImpresoBench& f = *g425;
    LimpiarParaImportar(f.impreso);
    ImportarDatosResumenes(f.datos, f.fuente);
    RecalcularModelo(f.impreso, 1, 0);
    Borrador borrador;
    borrador.impreso = &f.impreso;
    borrador.modelo = QStringLiteral("425");
    borrador.periodo = QStringLiteral("A");
    borrador.carpeta = PathAplicacion + QStringLiteral("2016/");
    borrador.fuente = FuenteBorrador(borrador.modelo);
    const QString ruta = PathDatos + QStringLiteral("borrador425.pdf");
    for (auto _ : estado)
        GuardarBorradorPdf(borrador, {1, 2, 3, 4}, ruta);
}

} // namespace

int main(int argc, char** argv) {
    return MainInstalacionBench(argc, argv, kCodigoIgic, [] {
        LibroIgic();
        const QDate hoy(2017, 1, 20);
        ImpresoBench i420(QStringLiteral("420"), QStringLiteral("2"), kCodigoIgic, hoy);
        ImpresoBench i425(QStringLiteral("425"), QStringLiteral("A"), kCodigoIgic, hoy);
        g420 = &i420;
        g425 = &i425;
        benchmark::RegisterBenchmark("Importar420/comandoDeLaVentana", Importar420DesdeLaVentana)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark("Importar425/comandoDeLaVentana", Importar425DesdeLaVentana)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark("Borrador425/pdf", Borrador425EnPdf)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RunSpecifiedBenchmarks();
        g420 = nullptr;
        g425 = nullptr;
    });
}
