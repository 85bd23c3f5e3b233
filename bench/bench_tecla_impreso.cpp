// One digit typed into a box of model 303 in the official form window: the edit box takes the
// key, the box stores it, the form is recalculated from that box to its end (the totals of page 1
// and the result of page 4) and the changed boxes are drawn again on the page. The goal: under
// 2 ms, so that typing feels instant.
//
// The window runs offscreen over an installation laid out in a temporary directory, with the
// forms database the build compiled.

#include "instalacion_bench.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/ventana_impreso.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

void Enviar(QWidget* destino, int tecla, const QString& texto) {
    QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(destino, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(destino, &soltada);
}

void TeclaEnCasilla(benchmark::State& estado, int casilla) {
    InstalacionBench instalacion(QStringLiteral("A1"));
    VentanaImpreso ventana(QStringLiteral("T303"), QStringLiteral("Modelo 303"));
    ventana.Elegido(QStringLiteral("E,1,A1"));
    ventana.show();
    for (int i = 0; i < 1000 && !ventana.Abierto(); ++i)
        QCoreApplication::processEvents();
    if (!ventana.Abierto()) {
        estado.SkipWithError("no se abre el impreso");
        return;
    }
    const int slot = ventana.Impreso().IndexCampos(1, casilla);
    while (ventana.CampoActual() < slot)
        Enviar(ventana.Cmp(0)->isVisible() ? ventana.Cmp(0) : ventana.Cmp(1), Qt::Key_Down,
               QString());
    QLineEdit* edicion = ventana.Cmp(0);
    edicion->clear();
    QCoreApplication::processEvents();
    for (auto _ : estado) {
        Enviar(edicion, Qt::Key_5, QStringLiteral("5"));
        // The page is painted with what changed.
        QCoreApplication::processEvents();
        estado.PauseTiming();
        Enviar(edicion, Qt::Key_Backspace, QStringLiteral("\b"));
        QCoreApplication::processEvents();
        estado.ResumeTiming();
    }
    if (ventana.Impreso().campo(1, 21).ValorNume != 0)
        estado.SkipWithError("el total no volvió a cero");
}

} // namespace

// [01], the first base of page 1: everything after it is recalculated. [09], the last quota
// before the totals.
BENCHMARK_CAPTURE(TeclaEnCasilla, base_01, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TeclaEnCasilla, cuota_09, 3)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
