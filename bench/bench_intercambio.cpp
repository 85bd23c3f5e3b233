// The exchange file and the code change of a taxpayer with 100,000 entries, beside other
// taxpayers' rows. Goals: the export under 3 s, its import over the same taxpayer under 5 s, the
// change of its code under 5 s.

#include "instalacion_bench.h"
#include "libro_bench.h"

#include "platform/text/importe.h"
#include "utilities/cambio_codigo.h"
#include "utilities/fichero_codigo_asc.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// RUK_BENCH_ENTRADAS gives another size, for a quick look.
const int kEntradasInt = qEnvironmentVariableIsSet("RUK_BENCH_ENTRADAS")
                             ? qEnvironmentVariableIntValue("RUK_BENCH_ENTRADAS")
                             : 100000;

// Writes kEntradasInt + kEntradasInt / 4 entries in one transaction. Those with i % 5 == 4 go to
// B0 to B6 (i % 7), and the rest to A1. For 100,000 that is 125,000 entries, 25,000 of them
// others' and 100,000 A1's.
void LibroInt() {
    const QDate enero(2016, 1, 1);
    Espacio().beginTrans();
    // Every fifth entry is another taxpayer's.
    LlenarLibroBench(kEntradasInt + kEntradasInt / 4, [&](Recordset& rs, int i) {
        rs.setValue(QStringLiteral("Codigo"), i % 5 == 4 ? QStringLiteral("B%1").arg(i % 7) : QStringLiteral("A1"));
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        // Activity numbers cycle 1 to 4, and one entry in four (i divisible by 4) is type I.
        rs.setValue(QStringLiteral("NumeroActividad"), 1 + i % 4);
        rs.setValue(QStringLiteral("TipoIG"), i % 4 ? QStringLiteral("G") : QStringLiteral("I"));
        rs.setValue(QStringLiteral("Fecha"), enero.addDays((i * 7919) % 366));
        rs.setValue(QStringLiteral("FechaFactura"), enero.addDays((i * 104729) % 366));
        rs.setValue(QStringLiteral("NifClienteProveedor"), QStringLiteral("B%1").arg(1 + i % 2000));
        rs.setValue(QStringLiteral("Comentario"), QStringLiteral("Factura de compra número %1").arg(i));
        // For i = 10 the invoice is 1000 + 370 = 1370 cents and the base 800 + 370 = 1170 cents,
        // both at 21 %.
        rs.setValue(QStringLiteral("ImporteFactura"),
                    QVariant::fromValue(Importe::desdeCentimos(1000 + (i * 37) % 500000)));
        rs.setValue(QStringLiteral("BaseImponible1"),
                    QVariant::fromValue(Importe::desdeCentimos(800 + (i * 37) % 400000)));
        rs.setValue(QStringLiteral("PorcentajeIva1"), QVariant::fromValue(Importe::desdeEntero(21)));
    });
    Espacio().commitTrans();
}

// Every call hands the same workspace and the general and data databases to the utilities.
FicheroCodigoASC::Bases Bases() {
    return {&Espacio(), DbGeneral, DbDatos};
}

// Each iteration rewrites the same file. A failed write throws, which stops the run.
void Exportar(benchmark::State& estado, const QString* ruta) {
    for (auto _ : estado) {
        if (!FicheroCodigoASC::ExportarCodigo(Bases(), QStringLiteral("A1"), *ruta).grabado())
            throw std::runtime_error("no se graba el fichero");
    }
}

// The importer needs the file the export wrote, so running this benchmark on its own, without
// Intercambio/exportar before it, makes the open fail and throw. The file is read once, outside
// the timing.
void Importar(benchmark::State& estado, const QString* ruta) {
    QFile f(*ruta);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("no se lee el fichero");
    const QByteArray contenido = f.readAll();
    for (auto _ : estado) {
        const auto r = FicheroCodigoASC::ImportarCodigo(Bases(), QStringLiteral("A1"), contenido);
        // An import counting fewer rows than A1's entries is taken as a failure.
        if (r.fallo || r.filas < kEntradasInt) throw std::runtime_error("importación inesperada");
    }
}

void Cambiar(benchmark::State& estado) {
    // The code goes from A1 to N1 and back on alternate iterations. With the even four iterations,
    // A1 holds its rows again at the end.
    bool ida = true;
    for (auto _ : estado) {
        CambioCodigo::CambiarDuplicar(Bases(), CambioCodigo::Modo::Cambiar,
                                      ida ? QStringLiteral("A1") : QStringLiteral("N1"),
                                      ida ? QStringLiteral("N1") : QStringLiteral("A1"));
        ida = !ida;
    }
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets QApplication start with no display, unless the caller set
    // another one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    InstalacionBench instalacion(QStringLiteral("A1"));
    LibroInt();
    const QString ruta = instalacion.dir.filePath(QStringLiteral("A1.RUK"));
    // Prints the entry count, which RUK_BENCH_ENTRADAS may have changed.
    std::printf("contribuyente de %d entradas\n", kEntradasInt);

    // The benchmarks run in the order they are registered, so the export has written the file
    // before the import reads it.
    benchmark::RegisterBenchmark("Intercambio/exportar", Exportar, &ruta)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Intercambio/importar", Importar, &ruta)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Intercambio/cambiarCodigo", Cambiar)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(4);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
