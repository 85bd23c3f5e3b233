// The renumbering of invoices. Goal: the 10,000 issued invoices of an activity renumbered (read,
// checked against the taxpayer's other invoices, written in one transaction) in under 1 s, in a
// book that also holds another activity's 10,000 invoices and 30,000 received ones.

#include "libro_bench.h"

#include "core/bases_datos.h"
#include "listings/renumeracion.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kCodigo = QStringLiteral("A1");
constexpr int kFacturas = 10000;

// The activity's entries over the year: issued invoices of the series, numbered in date order.
void Libro(int actividad, const QString& serie, int emitidas, int recibidas) {
    Espacio().beginTrans();
    const QDate enero(2016, 1, 1);
    const int total = emitidas + recibidas;
    LlenarLibroBench(total, [&](Recordset& rs, int i) {
        const bool emitida = i < emitidas;
        const int n = emitida ? i : i - emitidas;
        const int cuantas = emitida ? emitidas : recibidas;
        rs.setValue(QStringLiteral("Codigo"), kCodigo);
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), actividad);
        rs.setValue(QStringLiteral("TipoIG"), emitida ? QStringLiteral("I") : QStringLiteral("G"));
        rs.setValue(QStringLiteral("RegimenIva"), QStringLiteral("G"));
        rs.setValue(QStringLiteral("Fecha"), enero.addDays(n * 366 / cuantas));
        rs.setValue(QStringLiteral("FechaFactura"), enero.addDays(n * 366 / cuantas));
        rs.setValue(QStringLiteral("SerieFactura"), emitida ? serie : QStringLiteral("P"));
        rs.setValue(QStringLiteral("NumeroFactura"), QString::number(n + 1));
        rs.setValue(QStringLiteral("NumeroRegistro"), emitida ? 0 : n + 1);
        rs.setValue(QStringLiteral("ClaseMov"), QStringLiteral("+"));
        rs.setValue(QStringLiteral("IvaDeducible1"), n % 50 ? QStringLiteral("Sí") : QStringLiteral("Ex"));
    });
    Espacio().commitTrans();
}

PeticionRenum Peticion(qint64 primero) {
    PeticionRenum p;
    p.codigo = kCodigo;
    p.tipoActividad = QStringLiteral("D");
    p.actividad = 1;
    p.desde = QDate(2016, 1, 1);
    p.hasta = QDate(2016, 12, 31);
    p.primero = primero;
    return p;
}

// Each run moves the numbers between two ranges, so that every row is written.
void Renumerar10000(benchmark::State& estado) {
    qint64 primero = 1;
    for (auto _ : estado) {
        primero = primero == 1 ? 100001 : 1;
        const PlanRenum plan = Renumerar(DbDatos, Peticion(primero));
        if (plan.rechazado() || plan.cambios.size() != kFacturas) estado.SkipWithError("no renumera");
        estado.counters["facturas"] = double(plan.cambios.size());
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    CrearLibroBench(dir.filePath(QStringLiteral("RUK16.MDB")));
    Libro(1, QStringLiteral("A"), kFacturas, 20000);
    Libro(2, QStringLiteral("B"), kFacturas, 10000);
    benchmark::RegisterBenchmark("Renumeracion/facturas10000", Renumerar10000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DbDatos.close();
    return 0;
}
