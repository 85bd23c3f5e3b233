// One digit typed into a box of model 303 in the official form window: the edit box takes the
// key, the box stores it, the form is recalculated from that box to its end (the totals of page 1
// and the result of page 4) and the changed boxes are drawn again on the page. The goal: under
// 2 ms, so that typing feels instant.
//
// The window runs offscreen over an installation laid out in a temporary directory, with the
// forms database the build compiled.

#include "core/arranque.h"
#include "core/bases_datos.h"
#include "core/globales.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/ventana_impreso.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// An installation with the year folder the build made, both databases seeded from their
// templates and one quarterly taxpayer.
struct Instalacion {
    QTemporaryDir dir;

    Instalacion() {
        const QString programa = dir.filePath(QStringLiteral("prog/"));
        const QString anyo = programa + QStringLiteral("2016/");
        const QString datos = programa + QStringLiteral("Datos/");
        QDir().mkpath(anyo);
        QDir().mkpath(datos);
        QDir().mkpath(dir.filePath(QStringLiteral("run")));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("run")).toLocal8Bit());
        qputenv("VUB_WINDIR", dir.path().toLocal8Bit());
        const QDir construida(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA));
        for (const QString& f : construida.entryList(QDir::Files))
            QFile::copy(construida.filePath(f), anyo + f);
        QFile::copy(anyo + QStringLiteral("_GEN16.MDB"), datos + QStringLiteral("GEN16.MDB"));
        QFile::copy(anyo + QStringLiteral("_RUK16.MDB"), datos + QStringLiteral("RUK16.MDB"));
        FijarIdentificadores();
        PathAplicacion = programa;
        PathDatos = datos;
        if (AbrirBDs() != kBDsAbiertas) throw std::runtime_error("no se abren las bases");
        DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Apl1, Nif, Nombre, "
                                         "IVAMensual) VALUES ('A1', 1, '12345678Z', 'ANA', 'No')"));
        RsContribuyentes.requery();
    }
    ~Instalacion() { CerrarBDs(); }
};

void Enviar(QWidget* destino, int tecla, const QString& texto) {
    QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(destino, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(destino, &soltada);
}

void TeclaEnCasilla(benchmark::State& estado, int casilla) {
    Instalacion instalacion;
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
