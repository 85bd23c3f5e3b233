// The telematic file window's copy of a model 190 file of 3,001 records (the declarant and 3,000
// perceptors, 500 characters and CR LF each) from the scratch folder to the user's directory,
// over the copy of the last run: read, written under a temporary name beside the destination,
// synced to the disk and renamed. The goal: under 50 ms.

#include "forms/output/fichero_telematico.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void CopiaDe3001Registros(benchmark::State& estado) {
    QTemporaryDir dir;
    const QString origen = dir.filePath(QStringLiteral("190.LAS"));
    const QString destino = dir.filePath(QStringLiteral("envios/"));
    QDir().mkpath(destino);
    QByteArray bytes;
    bytes.reserve(3001 * 502);
    for (int i = 0; i < 3001; ++i) {
        QByteArray registro = (i == 0 ? "1190" : "2190") + QByteArray::number(i).rightJustified(9, '0');
        bytes += registro.leftJustified(500, 'X') + "\r\n";
    }
    QFile f(origen);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        estado.SkipWithError("no source file");
        return;
    }
    f.close();
    for (auto _ : estado) {
        const CopiaFichero copia = CopiarFicheroTelematico(origen, destino, QStringLiteral("190.LAS"));
        if (!copia.copiado) estado.SkipWithError(copia.fallo.toStdString().c_str());
    }
    estado.SetBytesProcessed(estado.iterations() * bytes.size());
}
BENCHMARK(CopiaDe3001Registros)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
