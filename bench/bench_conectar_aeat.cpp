// The hand-over of a model 347 file of 20,000 records (the declarant and 19,999 declared, 500
// characters and CR LF each) to the agency's batch post: the file read from the user's directory,
// its keys and values, the request page escaped and written whole, owner-only, in the scratch
// folder, and handed to the opener (here /bin/true). The goal: under 300 ms.

#include "forms/output/conectar_aeat.h"
#include "platform/ini/directorios_familia.h"
#include "platform/ini/ini.h"
#include "platform/shell/documentos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void Peticion347De20000Registros(benchmark::State& estado) {
    QTemporaryDir dir;
    qputenv("VUB_WINDIR", dir.path().toLocal8Bit());
    GrabarIni(kFicheroIniFamilia, QStringLiteral("General"), QStringLiteral("ServidorFormulariosAEAT"),
              QStringLiteral("formularios.example"));
    Documentos::FijarProgramaApertura(QStringLiteral("/bin/true"));
    const QString fichero = dir.filePath(QStringLiteral("Mis envios/A1.347"));
    QDir().mkpath(dir.filePath(QStringLiteral("Mis envios")));
    QDir().mkpath(dir.filePath(QStringLiteral("trabajo")));
    QByteArray bytes;
    bytes.reserve(20000 * 502);
    for (int i = 0; i < 20000; ++i) {
        // Names with what the page must escape.
        QByteArray registro = (i == 0 ? "1347" : "2347") + QByteArray::number(i).rightJustified(9, '0') +
                              "B12345678 PE\xD1" "A & <HIJOS> \"S.L.\"";
        bytes += registro.leftJustified(500, ' ') + "\r\n";
    }
    QFile f(fichero);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        estado.SkipWithError("no source file");
        return;
    }
    f.close();
    EntornoTelematico entorno;
    entorno.carpetaTrabajo = dir.filePath(QStringLiteral("trabajo/"));
    for (auto _ : estado) ValidarEnAEAT(ValidacionAEAT::Lotes, QStringLiteral("347"), fichero, entorno);
    if (!QFile::exists(PaginaPeticionAEAT(entorno, QStringLiteral("347")))) estado.SkipWithError("no page");
    estado.SetBytesProcessed(estado.iterations() * bytes.size());
    Documentos::FijarProgramaApertura(QString());
}
BENCHMARK(Peticion347De20000Registros)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
