// The backup of both databases, with a data file of 100,000 entries, to a folder of a local disk,
// and its restore. Goals: the backup under 2 s, the restore under 3 s.

#include "instalacion_bench.h"
#include "libro_bench.h"

#include "core/bases_datos.h"
#include "platform/sistema/unidades.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"
#include "utilities/copia_juntar.h"
#include "utilities/copia_separar.h"
#include "utilities/medios_copia.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace {

const int kEntradasCopia = qEnvironmentVariableIsSet("RUK_BENCH_ENTRADAS")
                               ? qEnvironmentVariableIntValue("RUK_BENCH_ENTRADAS")
                               : 100000;
const QString kCodigoCopia = QStringLiteral("A1");

void LibroCopia() {
    Espacio().beginTrans();
    const QDate enero(2016, 1, 1);
    LlenarLibroBench(kEntradasCopia, [&](Recordset& rs, int i) {
        rs.setValue(QStringLiteral("Codigo"), kCodigoCopia);
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), 1 + i % 4);
        rs.setValue(QStringLiteral("TipoIG"), i % 4 ? QStringLiteral("G") : QStringLiteral("I"));
        rs.setValue(QStringLiteral("Fecha"), enero.addDays((i * 7919) % 366));
        rs.setValue(QStringLiteral("FechaFactura"), enero.addDays((i * 7919) % 366));
        rs.setValue(QStringLiteral("Concepto"), QStringLiteral("Concepto %1").arg(i % 97));
        rs.setValue(QStringLiteral("ImporteFactura"),
                    QVariant::fromValue(Importe::desdeCentimos(1000 + (i * 37) % 500000)));
        rs.setValue(QStringLiteral("ClaseMov"), QStringLiteral("+"));
        rs.setValue(QStringLiteral("NumeroFactura"), QString::number(i));
        rs.setValue(QStringLiteral("Comentario"), QStringLiteral("Factura de prueba %1").arg(i));
    });
    Espacio().commitTrans();
}

void Copiar(benchmark::State& estado, QString destino) {
    Dialogos::Guion guion;
    for (auto _ : estado) {
        if (!OpSeparar(PathDatos, destino)) throw std::runtime_error("no se hizo la copia");
    }
}

void Restaurar(benchmark::State& estado, QString origen) {
    Dialogos::Guion guion;
    for (auto _ : estado) {
        if (!OpUnir(origen, PathDatos)) throw std::runtime_error("no se restauró la copia");
        estado.PauseTiming();
        QDir(PathDatos + QStringLiteral("Seguridad")).removeRecursively();
        estado.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    InstalacionBench instalacion(kCodigoCopia);
    LibroCopia();
    CerrarBDs();
    // The folder is on the same local disk; what is measured is the copy, not the drive's kind.
    MediosCopia medios;
    medios.tipo = [](const QString&) { return Unidades::Fija; };
    medios.soloLectura = [](const QString&) { return false; };
    medios.espacioLibre = [](const QString&) { return 1e12; };
    InstalarMedios(&medios);
    const QString destino = instalacion.dir.filePath(QStringLiteral("copia/"));
    QDir().mkpath(destino);
    std::printf("RUK16.MDB: %lld bytes, %d entradas\n",
                static_cast<long long>(QFileInfo(PathDatos + QStringLiteral("RUK16.MDB")).size()),
                kEntradasCopia);

    benchmark::RegisterBenchmark("CopiaSeguridad/copiarAUnaCarpeta", Copiar, destino)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("CopiaSeguridad/restaurar", Restaurar, destino)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    InstalarMedios(nullptr);
    return 0;
}
