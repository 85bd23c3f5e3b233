// The daily-income generator over the whole year: 366 rows shared out and saved as entries in one
// batch, in a book that already holds 20,000 entries of the taxpayer. Goal: the batch saved in
// under 100 ms.

#include "libro_bench.h"

#include "core/bases_datos.h"
#include "core/rutinas_tablas.h"
#include "entries/generador_grabar.h"
#include "entries/generador_importes.h"
#include "entries/libro_movimientos.h"
#include "platform/db/sql/traductor_sql.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>

namespace {

const QString kCodigo = QStringLiteral("A1");

void CrearDatosGen(const QString& ruta) {
    CrearLibroBench(ruta);
    AltaCliPro(DbDatos, kCodigo, QStringLiteral("B12345678"), QStringLiteral("No"));
}

QVector<FilaDiaria> Anyo() {
    std::array<Importe, 7> p{};
    for (int i = 0; i < 6; ++i)
        p[i] = Importe::desdeEntero(15);
    p[6] = Importe::desdeEntero(10);
    auto motor = std::make_shared<std::mt19937>(2016);
    return RepartoDiario(QDate(2016, 1, 1), QDate(2016, 12, 31), QString(), p,
                         Importe::desdeEntero(250000), Importe::desdeEntero(21),
                         Importe::desdeCentimos(520),
                         [motor] { return std::uniform_int_distribution<int>(0, 300)(*motor); });
}

QVector<MovimientoGenerado> Movimientos(const QVector<FilaDiaria>& filas) {
    QVector<MovimientoGenerado> movs;
    for (const FilaDiaria& f : filas)
        movs.append({f.fecha, f.total, f.base, f.iva, f.recargo, Importe(),
                     QStringLiteral("Caja del día"), QStringLiteral("B12345678")});
    return movs;
}

LoteGenerado Lote() {
    LoteGenerado l;
    l.codigo = kCodigo;
    l.tipoActividad = QStringLiteral("D");
    l.numeroActividad = 1;
    l.tipoIG = QStringLiteral("I");
    l.numConcepto = 1;
    l.concepto = QStringLiteral("Ventas");
    l.claseMov = QStringLiteral("+");
    l.regimenIva = QStringLiteral("G");
    l.porcentajeIva = Importe::desdeEntero(21);
    l.porcentajeRecargo = Importe::desdeCentimos(520);
    l.conceptos = LeerConceptosMov(DbDatos, kCodigo);
    return l;
}

void RepartirAnyo(benchmark::State& estado) {
    for (auto _ : estado)
        benchmark::DoNotOptimize(Anyo());
}

void GrabarAnyo(benchmark::State& estado) {
    const LoteGenerado lote = Lote();
    const QVector<MovimientoGenerado> movs = Movimientos(Anyo());
    if (movs.size() != 366)
        throw std::runtime_error("el año no da 366 días");
    for (auto _ : estado) {
        benchmark::DoNotOptimize(GrabarGenerados(DbDatos, lote, movs));
        estado.PauseTiming();
        DbDatos.execute(QStringLiteral("DELETE FROM Movimientos WHERE Comentario = ?"),
                        {QStringLiteral("Caja del día")});
        estado.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    CrearDatosGen(dir.filePath(QStringLiteral("RUK16.MDB")));
    // A book already in use: the batch lands among the taxpayer's earlier entries.
    GrabarGenerados(DbDatos, Lote(), [] {
        QVector<MovimientoGenerado> r;
        for (int i = 0; i < 20000; ++i)
            r.append({QDate(2016, 1, 1).addDays(i % 366), Importe::desdeEntero(121),
                      Importe::desdeEntero(100), Importe::desdeEntero(21), Importe(), Importe(),
                      QStringLiteral("Anterior"), QString()});
        return r;
    }());
    benchmark::RegisterBenchmark("Generadores/repartirAnyo", RepartirAnyo)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Generadores/grabar366", GrabarAnyo)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DbDatos.close();
    return 0;
}
