// Writing the model 303 telematic file from a loaded form with every box of its four pages
// filled: the text alone (layout already loaded), and the whole run the output dialog starts
// (the layout read and unpacked, the records filled, the file written to the scratch folder and
// to the destination under a temporary name and renamed). The goal: the whole run under 5 ms.
// The model 390 file the same way, its nine pages filled: the whole run under 10 ms.
// And the draft of the same four pages to PDF, their pictures read and painted with every box
// over them: under 500 ms.

#include "forms/engine/impreso_cargado.h"
#include "forms/engine/registro_datos.h"
#include "forms/output/borrador.h"
#include "forms/output/telematico_303.h"
#include "forms/output/telematico_390.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Four pages of boxes 1 to 100 with amounts (some negative), the identification as text.
void Formulario303(ImpresoCargado& impreso) {
    impreso.Reiniciar();
    for (int h = 1; h <= 4; ++h)
        for (int n = 1; n <= 100; ++n) {
            CampoImpreso c;
            c.TipoCampo = u'N';
            c.ValorNume = (n % 7 == 0 ? -1 : 1) * (n * 1234.56 + h);
            // Spread over the page as a form's boxes are, four to a line.
            c.PCurrX = static_cast<int16_t>(1500 + (n % 4) * 2500);
            c.PCurrY = static_cast<int16_t>(1200 + (n / 4) * 300);
            c.PAncho = 1800;
            c.PAlto = 255;
            impreso.PonerCampo(h, n - 1, n, c);
        }
    impreso.campo(1, 67).ValorAlfa = QStringLiteral("12345678Z");
    impreso.campo(1, 68).ValorAlfa = QStringLiteral("MUÑOZ GIL, ÁNGEL");
    impreso.campo(1, 69).ValorAlfa = QStringLiteral("2016");
    impreso.campo(1, 70).ValorAlfa = QStringLiteral("2");
    impreso.TerminarCarga();
}

struct Banco303 {
    Banco303() {
        Formulario303(impreso);
        entorno.impreso = &impreso;
        entorno.contribuyente = &contribuyente;
        entorno.codigo = QStringLiteral("00012");
        entorno.carpetaDisenos = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/");
        entorno.carpetaTrabajo = dir.path() + QStringLiteral("/");
        entorno.hoy = QDate(2016, 7, 20);
        peticion.modelo = QStringLiteral("303");
        peticion.periodo = QStringLiteral("2");
        peticion.fichero = QStringLiteral("00012.303");
        peticion.directorio = dir.path() + QStringLiteral("/destino/");
        QDir().mkpath(peticion.directorio);
    }
    QTemporaryDir dir;
    ImpresoCargado impreso;
    RegistroMapa contribuyente{{QStringLiteral("CuentaCorrienteTributaria"), QStringLiteral("No")}};
    EntornoTelematico entorno;
    PeticionTelematica peticion;
};

void TextoDel303(benchmark::State& estado) {
    Banco303 b;
    const DisenoTelematico diseno = CargarDisenoTelematico(
        RutaDisenoTelematico(b.entorno.carpetaDisenos, QStringLiteral("303")), 4);
    for (auto _ : estado) {
        Texto303 t = Construir303(b.peticion, b.entorno, diseno);
        benchmark::DoNotOptimize(t.texto);
        if (!t.errores.isEmpty()) estado.SkipWithError("campos sin rellenar");
    }
}
BENCHMARK(TextoDel303)->Unit(benchmark::kMicrosecond);

void FicheroDel303(benchmark::State& estado) {
    Banco303 b;
    for (auto _ : estado) {
        Dialogos::Guion guion;
        const ResultadoTelematico r = PDFImprime303(b.peticion, b.entorno);
        if (!r.terminado) estado.SkipWithError("no se ha grabado");
    }
}
BENCHMARK(FicheroDel303)->Unit(benchmark::kMicrosecond);

// Nine pages of boxes 1 to 200 with amounts (some negative), activity 3's epigraph on page 6; the
// boxes the design has no field for stay empty.
void Formulario390(ImpresoCargado& impreso) {
    impreso.Reiniciar();
    for (int h = 1; h <= 9; ++h)
        for (int n = 1; n <= 200; ++n) {
            CampoImpreso c;
            c.TipoCampo = u'N';
            const bool sinSitio = (h == 1 && n >= 37 && n <= 39) || (h == 2 && n >= 31 && n <= 34);
            c.ValorNume = sinSitio ? 0 : (n % 7 == 0 ? -1 : 1) * (n * 123.45 + h);
            impreso.PonerCampo(h, n - 1, n, c);
        }
    impreso.campo(1, 1).ValorAlfa = QStringLiteral("12345678Z");
    impreso.campo(1, 2).ValorAlfa = QStringLiteral("MUÑOZ GIL, ÁNGEL");
    impreso.campo(1, 3).ValorAlfa = QStringLiteral("2016");
    impreso.campo(6, 2).ValorAlfa = QStringLiteral("6731");
    impreso.TerminarCarga();
}

void TextoDel390(benchmark::State& estado) {
    Banco303 b;
    Formulario390(b.impreso);
    b.peticion.modelo = QStringLiteral("390");
    const DisenoTelematico diseno = CargarDisenoTelematico(
        RutaDisenoTelematico(b.entorno.carpetaDisenos, QStringLiteral("390")), 9);
    for (auto _ : estado) {
        Texto390 t = Construir390(b.peticion, b.entorno, diseno);
        benchmark::DoNotOptimize(t.texto);
        if (!t.errores.isEmpty()) estado.SkipWithError("campos sin rellenar");
    }
}
BENCHMARK(TextoDel390)->Unit(benchmark::kMicrosecond);

void FicheroDel390(benchmark::State& estado) {
    Banco303 b;
    Formulario390(b.impreso);
    b.peticion.modelo = QStringLiteral("390");
    b.peticion.periodo = QStringLiteral("A");
    b.peticion.fichero = QStringLiteral("00012.390");
    for (auto _ : estado) {
        Dialogos::Guion guion;
        const ResultadoTelematico r = PDFImprime390(b.peticion, b.entorno);
        if (!r.terminado) estado.SkipWithError("no se ha grabado");
    }
}
BENCHMARK(FicheroDel390)->Unit(benchmark::kMicrosecond);

void BorradorDel303EnPdf(benchmark::State& estado) {
    Banco303 b;
    Borrador borrador;
    borrador.impreso = &b.impreso;
    borrador.modelo = QStringLiteral("303");
    borrador.periodo = QStringLiteral("2");
    borrador.carpeta = b.entorno.carpetaDisenos;
    borrador.fuente = FuenteBorrador(borrador.modelo);
    const QString ruta = b.dir.path() + QStringLiteral("/borrador.pdf");
    for (auto _ : estado) GuardarBorradorPdf(borrador, {1, 2, 3, 4}, ruta);
}
BENCHMARK(BorradorDel303EnPdf)->Unit(benchmark::kMillisecond);

} // namespace

// The draft paints with fonts: a window system, off the screen unless told.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
