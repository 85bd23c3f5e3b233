// The accumulation of one taxpayer with 100,000 entries over 4 activities and 2,000 clients and
// suppliers. Goals: under 1 s, and within 2 times a plain SQLite GROUP BY computing the same
// client totals over the same file (the ratio is printed at the end).

#include "libro_bench.h"

#include "core/bases_datos.h"
#include "core/rutinas_tablas.h"
#include "entries/acumulacion.h"
#include "platform/db/sql/traductor_sql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

namespace {

// RUK_BENCH_ENTRADAS gives another size, for a quick look.
const int kEntradasAcu = qEnvironmentVariableIsSet("RUK_BENCH_ENTRADAS") ? qEnvironmentVariableIntValue("RUK_BENCH_ENTRADAS") : 100000;
constexpr int kClientesAcu = 2000;
constexpr int kActividadesAcu = 4;
const QString kCodigoAcu = QStringLiteral("A1");

void LibroAcu() {
    Espacio().beginTrans();
    for (int i = 0; i < kActividadesAcu; ++i)
        DbDatos.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, Descripcion, "
                                       "CoeficienteGastos, CodigoPostal) VALUES (?, 'Actividad', 5, '28001')"),
                        {kCodigoAcu});
    DbDatos.execute(QStringLiteral("INSERT INTO Iva (Codigo, TipoActividad, Regimen) VALUES (?, 'E', 'S')"),
                    {kCodigoAcu});
    for (int i = 1; i <= kClientesAcu; ++i)
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif) VALUES (?, ?)"),
                        {kCodigoAcu, QStringLiteral("B%1").arg(i)});
    const QDate enero(2016, 1, 1);
    LlenarLibroBench(kEntradasAcu, [&](Recordset& rs, int i) {
        rs.setValue(QStringLiteral("Codigo"), kCodigoAcu);
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), 1 + i % kActividadesAcu);
        rs.setValue(QStringLiteral("TipoIG"), i % 4 ? QStringLiteral("G") : QStringLiteral("I"));
        rs.setValue(QStringLiteral("RegimenIva"), i % 7 ? QStringLiteral("G") : QStringLiteral("S"));
        rs.setValue(QStringLiteral("Fecha"), enero.addDays((i * 7919) % 366));
        rs.setValue(QStringLiteral("FechaFactura"), enero.addDays((i * 104729) % 366));
        rs.setValue(QStringLiteral("ClaseMov"), i % 13 ? QStringLiteral("+") : QStringLiteral("A"));
        rs.setValue(QStringLiteral("NifClienteProveedor"), QStringLiteral("B%1").arg(1 + i % kClientesAcu));
        rs.setValue(QStringLiteral("ContadorClienteProveedor"), i % 3 ? 1 + i % kClientesAcu : 0);
        const int64_t centimos = 1000 + (i * 37) % 500000;
        const Importe base = Importe::desdeCentimos(centimos);
        const Importe cuota = Importe::desdeCentimos(centimos * 21 / 100);
        rs.setValue(QStringLiteral("ImporteFactura"), QVariant::fromValue(base + cuota));
        rs.setValue(QStringLiteral("BaseImponible1"), QVariant::fromValue(base));
        rs.setValue(QStringLiteral("CuotaIva1"), QVariant::fromValue(cuota));
        rs.setValue(QStringLiteral("IvaDeducible1"), QStringLiteral("Sí"));
        rs.setValue(QStringLiteral("IRPF1"), QStringLiteral("Sí"));
        rs.setValue(QStringLiteral("C3471"), i % 10 ? QStringLiteral("Sí") : QStringLiteral("No"));
        rs.setValue(QStringLiteral("Metalico"), i % 5 ? QStringLiteral("No") : QStringLiteral("Sí"));
    });
    Espacio().commitTrans();
}

PeticionAcumulacion PeticionAcu() {
    PeticionAcumulacion p;
    p.codigo = kCodigoAcu;
    p.tipoActividad = QStringLiteral("D");
    p.numeroActividad = 1;
    return p;
}

void Acumular(benchmark::State& estado) {
    for (auto _ : estado)
        benchmark::DoNotOptimize(AcumularMovimientos(DbDatos, PeticionAcu()));
}

// The plain statement: the client totals by counterpart, side, rent or not and quarter.
const char* const kAgrupar =
    "SELECT ContadorClienteProveedor, TipoIG, ClaseMov = 'A', "
    "CASE WHEN FechaFactura IS NULL THEN 4 ELSE (CAST(strftime('%m', FechaFactura) AS INTEGER) + 2) / 3 END, "
    "Sum(ImporteFactura + Retencion), Sum(CASE WHEN Metalico <> 'No' THEN ImporteFactura + Retencion END) "
    "FROM Movimientos WHERE Codigo = 'A1' AND C3471 = 'Sí' AND ClaseMov <> 'P' AND ClaseMov <> 'S' "
    "GROUP BY 1, 2, 3, 4";

double MilisegundosAgrupar(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    QElapsedTimer reloj;
    reloj.start();
    if (sqlite3_prepare_v2(db, kAgrupar, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    long filas = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++filas;
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(filas);
    return reloj.nsecsElapsed() / 1e6;
}

void Agrupar(benchmark::State& estado, sqlite3* db) {
    for (auto _ : estado)
        benchmark::DoNotOptimize(MilisegundosAgrupar(db));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("RUK16.MDB"));
    CrearLibroBench(ruta);
    LibroAcu();

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_enable_load_extension(db, 1);
    if (sqlite3_load_extension(db, RUK_EXTENSION_SQLITE, nullptr, nullptr) != SQLITE_OK)
        return 1;

    benchmark::RegisterBenchmark("Acumulacion/acumular", Acumular)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("Acumulacion/groupBySqlite", Agrupar, db)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The ratio, from the best of five runs of each.
    double acumular = 1e18, agrupar = 1e18;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        AcumularMovimientos(DbDatos, PeticionAcu());
        acumular = std::min(acumular, reloj.nsecsElapsed() / 1e6);
        agrupar = std::min(agrupar, MilisegundosAgrupar(db));
    }
    std::printf("acumulación %.1f ms, GROUP BY %.1f ms, razón %.2f\n", acumular, agrupar, acumular / agrupar);
    sqlite3_close_v2(db);
    DbDatos.close();
    return 0;
}
