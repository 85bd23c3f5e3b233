// The census return 036, ten pages and about a thousand boxes, every one of them filled and
// stored: opened in the official form window (its definitions, help texts and stored values read,
// the form recalculated and its first page drawn) and saved from it (the stored form rewritten
// whole in one transaction). The goals: opening under 100 ms, saving under 50 ms.
//
// The window runs offscreen over an installation laid out in a temporary directory, with the
// forms database the build compiled.

#include "instalacion_bench.h"

#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"
#include "forms/engine/ventana_impreso.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kCodigo = QStringLiteral("A1");

// The window with the taxpayer's 036 loaded, or nullptr when it does not open.
std::unique_ptr<VentanaImpreso> Abrir() {
    auto ventana = std::make_unique<VentanaImpreso>(QStringLiteral("A036"), QStringLiteral("Modelo 036"));
    ventana->Elegido(QStringLiteral("E,A,") + kCodigo);
    ventana->show();
    for (int i = 0; i < 1000 && !ventana->Abierto(); ++i)
        QCoreApplication::processEvents();
    if (!ventana->Abierto()) return nullptr;
    return ventana;
}

// Every box of the form filled as a user could (marks "X", dates, days and years, texts as long
// as the box takes) and stored; answers how many boxes there are.
int GuardarLleno() {
    std::unique_ptr<VentanaImpreso> ventana = Abrir();
    if (!ventana) return 0;
    ImpresoCargado& impreso = ventana->Impreso();
    int casillas = 0;
    for (int hoja = 1; hoja <= impreso.numeroHojas(); ++hoja)
        for (int slot = 0; slot < kCamposHoja && !impreso.Hojas(hoja, slot).vacio(); ++slot, ++casillas) {
            CampoImpreso& c = impreso.Hojas(hoja, slot);
            const QString texto = c.TipoCampo == u'F'   ? QStringLiteral("15-01-2016")
                                  : c.TipoCampo == u'n' ? QString::number(10 + slot % 20)
                                  : c.NumCar == 1       ? QStringLiteral("X")
                                                        : QStringLiteral("DATO %1-%2").arg(hoja).arg(slot).left(c.NumCar);
            AsignarValorCampo(c, texto);
        }
    ventana->OpAceptar();
    ventana->close();
    return casillas;
}

void AbrirModelo036(benchmark::State& estado) {
    InstalacionBench instalacion(kCodigo);
    Dialogos::Guion guion; // the save question on closing is answered No
    const int casillas = GuardarLleno();
    if (casillas < 1000) {
        estado.SkipWithError("no se guarda el impreso lleno");
        return;
    }
    for (auto _ : estado) {
        std::unique_ptr<VentanaImpreso> ventana = Abrir();
        estado.PauseTiming();
        if (!ventana || ventana->Impreso().campo(6, 2).ValorAlfa.isEmpty()) {
            estado.SkipWithError("no se abre el impreso guardado");
            break;
        }
        ventana->close();
        ventana.reset();
        estado.ResumeTiming();
    }
    estado.counters["casillas"] = casillas;
}

void GrabarModelo036(benchmark::State& estado) {
    InstalacionBench instalacion(kCodigo);
    Dialogos::Guion guion;
    const int casillas = GuardarLleno();
    std::unique_ptr<VentanaImpreso> ventana = Abrir();
    if (casillas < 1000 || !ventana) {
        estado.SkipWithError("no se abre el impreso lleno");
        return;
    }
    for (auto _ : estado) {
        ventana->OpAceptar();
        if (ventana->EstadoCambios() != 0) {
            estado.SkipWithError("no se graba");
            break;
        }
    }
    ventana->close();
    estado.counters["casillas"] = casillas;
}

} // namespace

BENCHMARK(AbrirModelo036)->Unit(benchmark::kMillisecond);
BENCHMARK(GrabarModelo036)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
