// The direct file of model 190 for a taxpayer with 5,000 perceptors (they do not fit the form):
// the perceptors read from the payee table, every record built and "190.LAS" written whole.
// Goal: under 1 s.

#include "instalacion_bench.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "forms/import/importar_190.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// Each perceptor n from 1 to 5000 gets the identifier 10000000 + n followed by 'X', so the rows
// run from 10000001X to 10005000X.
constexpr int kPerceptores190 = 5000;
const QString kCodigoImp190 = QStringLiteral("A1");

// Fills Perceptores190 for code A1 inside one transaction, committed only after the last row.
void Perceptores190Bench() {
    // The fixed seed makes every run draw the same amounts, so timings and the reported count
    // compare across runs.
    std::mt19937 azar(190);
    Espacio().beginTrans();
    for (int n = 1; n <= kPerceptores190; ++n) {
        // The draw gives 0 to 3,999,999 hundredths on top of 1000; for example, a draw of 250000
        // gives 1000 + 2500 = 3500.00.
        const double percepcion = 1000 + (azar() % 4000000) / 100.0;
        // Every fourth perceptor (n = 4, 8, …) is professional: key G with subkey 01 and a 15 %
        // retention. The rest take key A, an empty subkey and 12 %. Each twentieth perceptor also
        // has 300 of incapacity income.
        const bool profesional = n % 4 == 0;
        DbDatos.execute(QStringLiteral("INSERT INTO Perceptores190 (Codigo, Nif, Nombre, CodigoPostal, "
                                       "ClavePercepcion, SubClave, Percepcion, Retencion, AñoNacimiento, "
                                       "SituacionFamiliar, HijosResto, ViviendaHabitual, PercepcionIncapacidad) "
                                       "VALUES (?, ?, ?, '42002', ?, ?, ?, ?, 1975, 3, 2, 'No', ?)"),
                        QVariantList{kCodigoImp190, QString(QString::number(10000000 + n) + u'X'),
                                     QStringLiteral("Perceptor número %1").arg(n),
                                     profesional ? QStringLiteral("G") : QStringLiteral("A"),
                                     profesional ? QStringLiteral("01") : QString(), percepcion,
                                     percepcion * (profesional ? 0.15 : 0.12), n % 20 == 0 ? 300.0 : 0.0});
    }
    Espacio().commitTrans();
}

// The temporary folder is made once, so every iteration writes its file into the same directory.
void Directo190(benchmark::State& estado) {
    QTemporaryDir carpeta;
    Declarante190 declarante;
    declarante.nif = QStringLiteral("12345678Z");
    declarante.nombre = QStringLiteral("PRUEBA");
    qsizetype registros = 0;
    for (auto _ : estado) {
        // Each iteration starts from its own PasoImportacion.
        PasoImportacion paso;
        const Perceptores190 p = Recoger190(DbDatos, kCodigoImp190, paso);
        const Fichero190 f = ConstruirFichero190(declarante, p.perceptores);
        QString fallo;
        // The build errors are tested first, so nothing is written when there are any. The skip
        // message then carries the still empty fallo followed by the joined errors.
        if (!f.errores.isEmpty() || !Grabar190Directo(f.registros, carpeta.path(), fallo))
            estado.SkipWithError(qPrintable(fallo + f.errores.join(u'\n')));
        // Only the last iteration's count survives to be reported.
        registros = f.registros.size();
    }
    estado.counters["registros"] = static_cast<double>(registros);
}

} // namespace

int main(int argc, char** argv) {
    // The setup lambda fills the table, then registers the benchmark with a fixed ten iterations
    // and runs it.
    return MainInstalacionBench(argc, argv, kCodigoImp190, [] {
        Perceptores190Bench();
        benchmark::RegisterBenchmark("Importar190/ficheroDirecto", Directo190)->Unit(benchmark::kMillisecond)->Iterations(10);
        benchmark::RunSpecifiedBenchmarks();
    });
}
