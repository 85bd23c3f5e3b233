// The model 184 window and the members' notices over an entity of 1,000 members. Goals: page 0
// shown under 300 ms after the code is given, a move to the next record under 30 ms, 100 notices
// printed to a PDF file under 5 s.
//
// The window runs offscreen over an installation laid out in a temporary directory, with the
// forms database and pictures the build compiled.

#include "instalacion_bench.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/model184/almacen_184.h"
#include "forms/model184/certificados_184.h"
#include "forms/model184/impresos_pan_184.h"

#include <QApplication>
#include <QComboBox>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kCodigo = QStringLiteral("G184");

// Opens the 184 files and writes, in one transaction, the entity's header and 1,000 members. The
// column list has 17 entries: the code, six identification columns and the ten keys, so the
// amounts go to positions 7 to 16. Member 5 gets NIF 20000005J and amounts 12350 to 12359 cents.
void Entidad() {
    AbrirFicheros184(DbDatos);
    Espacio().beginTrans();
    DbDatos.execute(QStringLiteral("INSERT INTO Caratula184 (Codigo, Nif, Nombre, FechaFirma) "
                                   "VALUES (?, 'E12345674', 'ENTIDAD', '31-01-2017')"),
                    {kCodigo});
    const char* claves[] = {"A01_180", "A02_181", "C_183", "D_185", "E_187",
                            "F01_188", "G01_190", "K_199", "K_201", "K_203"};
    QStringList columnas{QStringLiteral("Codigo"), QStringLiteral("Id_170"), QStringLiteral("Id_172"),
                         QStringLiteral("Id_173"), QStringLiteral("Id_176"), QStringLiteral("Id_178"),
                         QStringLiteral("Id_179")};
    for (const char* c : claves) columnas << QString::fromLatin1(c);
    InsercionFilas socios = DbDatos.prepararInsercion(QStringLiteral("Socios184"), columnas);
    for (int n = 0; n < 1000; ++n) {
        socios.ponerTexto(0, kCodigo);
        socios.ponerTexto(1, QStringLiteral("%1J").arg(20000000 + n));
        socios.ponerTexto(2, QStringLiteral("SOCIO NUMERO %1").arg(n));
        socios.ponerTexto(3, QStringLiteral("CALLE MAYOR %1 VALENCIA").arg(n));
        socios.ponerTexto(4, QStringLiteral("1"));
        socios.ponerEntero(5, 366);
        socios.ponerImporte(6, Importe::desdeDiezmilesimas(1000));
        for (int k = 0; k < 10; ++k) socios.ponerImporte(7 + k, Importe::desdeCentimos(12345 + n + k));
        socios.insertar();
    }
    Espacio().commitTrans();
}

// Pumps the event loop until the condition holds; there is no time limit, so it returns only once
// it does.
void Espera(const std::function<bool()>& hecho) {
    while (!hecho())
        QCoreApplication::processEvents();
}

// From the code given to page 0 on screen, every record page read.
void Hoja0(benchmark::State& state) {
    // A new window each run, so the time counts its building, the reading until a code is shown
    // and its destruction at the end of the loop body; only the hiding is paused.
    for (auto _ : state) {
        ImpresosPan184 ventana;
        ventana.Elegido(u"E,A," + kCodigo);
        ventana.show();
        Espera([&] { return !ventana.Codigo().isEmpty(); });
        if (ventana.HojaActual() != 0) state.SkipWithError("página");
        state.PauseTiming();
        ventana.hide();
        state.ResumeTiming();
    }
}

// ">>" on page 3, back to the first record at the end.
void Mover(benchmark::State& state) {
    ImpresosPan184 ventana;
    ventana.Elegido(u"E,A," + kCodigo);
    ventana.show();
    Espera([&] { return !ventana.Codigo().isEmpty(); });
    // Switches to page 3 as if it were chosen in the combo box.
    Q_EMIT ventana.Cb()->activated(3);
    int movidos = 0;
    for (auto _ : state) {
        // The ">>" button moves to the next record.
        ventana.CmOp(3)->click();
        // From the first of 1,000 records, 999 moves reach the last, so before another click the
        // page is switched to 0 and back to 3, untimed, and the count starts again.
        if (++movidos == 999) {
            state.PauseTiming();
            Q_EMIT ventana.Cb()->activated(0);
            Q_EMIT ventana.Cb()->activated(3);
            movidos = 0;
            state.ResumeTiming();
        }
    }
}

// The form, the header, the first 100 members of group 3 and the taxpayer are read once; only the
// painting of the notices into the PDF is timed. With fewer than 100 members, mid takes all of
// them.
void Certificados(benchmark::State& state) {
    VentanaImpreso formulario(QStringLiteral("A008"), QStringLiteral("19"));
    formulario.Elegido(u"E,A," + kCodigo);
    formulario.show();
    Espera([&] { return formulario.Abierto(); });
    const auto caratula = LeerCaratula184(DbDatos, kCodigo);
    const QList<Fila184> socios = LeerFilas184(DbDatos, 3, kCodigo).mid(0, 100);
    const ContribuyenteCertificado184 contribuyente =
        ContribuyenteCertificado184De(formulario.Impreso().contexto.registroContribuyente());
    QTemporaryDir dir;
    for (auto _ : state) {
        // A new writer each run, over the same file, at 300 dpi.
        QPdfWriter pdf(dir.filePath(QStringLiteral("notas.pdf")));
        pdf.setResolution(300);
        PintarCertificados184(pdf, formulario.Impreso(), CarpetaAnyo(), *caratula, socios,
                              contribuyente);
    }
    formulario.hide();
}

} // namespace

int main(int argc, char** argv) {
    // MainInstalacionBench takes the entity's code and runs this callback, where the data are
    // written and the benchmarks registered and run.
    return MainInstalacionBench(argc, argv, kCodigo, [] {
        Entidad();
        benchmark::RegisterBenchmark("Ventana184/hoja0Con1000Socios", Hoja0)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark("Ventana184/siguienteRegistro", Mover)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Certificados184/cienAPdf", Certificados)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RunSpecifiedBenchmarks();
    });
}
