// The Canary IGIC returns over a book of 100,000 entries of one general-regime taxpayer spread
// over 2016 (sales and purchases at 7, 3, 0, 9,5, 13,5 and 20 %, some with two lines, some
// credit notes, some under the cash criterion, some from agricultural suppliers), its IGIC
// activities and the four stored 420 returns of the year. Goals: the 420 of a quarter, the form
// window's whole command (clearing, import and recalculation), under 300 ms; the 425 the same
// way under 50 ms; the 425 draft of its four pages to PDF under 500 ms.
//
// The forms are loaded over an installation laid out in a temporary directory, with the forms
// database and page pictures the build compiled.

#include "instalacion_bench.h"
#include "libro_bench.h"

#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "forms/engine/impreso_almacenado.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/recalculo.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/importar_modelo.h"
#include "forms/import/importar_resumenes.h"
#include "forms/output/borrador.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <stdexcept>

namespace {

// RUK_BENCH_ENTRADAS gives another size, for a quick look.
const int kEntradasIgic = qEnvironmentVariableIsSet("RUK_BENCH_ENTRADAS")
                              ? qEnvironmentVariableIntValue("RUK_BENCH_ENTRADAS")
                              : 100000;
const QString kCodigoIgic = QStringLiteral("A1");

// A rate in hundredths of a percent applied to cents, rounded half away from zero.
Importe CuotaIgic(int64_t centimos, int64_t centesimas) {
    const int64_t producto = centimos * centesimas;
    const int64_t redondeo = producto >= 0 ? 5000 : -5000;
    return Importe::desdeCentimos((producto + redondeo) / 10000);
}

void LibroIgic() {
    std::mt19937 azar(2016);
    const auto tanto = [&azar](int sobreCien) {
        return static_cast<int>(azar() % 100) < sobreCien;
    };
    static constexpr int64_t kTipos[] = {700, 700, 700, 700, 300, 300, 0, 950, 1350, 2000};
    Espacio().beginTrans();
    const QDate enero(2016, 1, 1);
    LlenarLibroBench(kEntradasIgic, [&](Recordset& rs, int) {
        const bool ingreso = tanto(55);
        const QDate fecha = enero.addDays(static_cast<int>(azar() % 366));
        rs.setValue(QStringLiteral("Codigo"), kCodigoIgic);
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), 1);
        rs.setValue(QStringLiteral("TipoIG"), ingreso ? QStringLiteral("I") : QStringLiteral("G"));
        rs.setValue(QStringLiteral("RegimenIva"),
                    !ingreso && tanto(3) ? QStringLiteral("A") : QStringLiteral("G"));
        rs.setValue(QStringLiteral("Fecha"), fecha);
        rs.setValue(QStringLiteral("FechaFactura"), fecha);
        rs.setValue(QStringLiteral("ClaseMov"), QStringLiteral("+"));
        const int64_t signo = tanto(2) ? -1 : 1;
        const int lineas = tanto(10) ? 2 : 1;
        Importe total;
        for (int n = 1; n <= lineas; ++n) {
            const int64_t tipo = kTipos[azar() % 10];
            const int64_t centimos = signo * (500 + static_cast<int64_t>(azar() % 400000));
            const Importe base = Importe::desdeCentimos(centimos);
            const Importe cuota = CuotaIgic(centimos, tipo);
            const QString k = QString::number(n);
            rs.setValue(QStringLiteral("BaseImponible") + k, QVariant::fromValue(base));
            rs.setValue(QStringLiteral("PorcentajeIva") + k,
                        QVariant::fromValue(Importe::desdeCentimos(tipo)));
            rs.setValue(QStringLiteral("CuotaIva") + k, QVariant::fromValue(cuota));
            rs.setValue(QStringLiteral("IvaDeducible") + k,
                        tanto(3) ? QStringLiteral("No") : QStringLiteral("Sí"));
            total += base + cuota;
        }
        rs.setValue(QStringLiteral("ImporteFactura"), QVariant::fromValue(total));
        if (tanto(5)) {
            rs.setValue(QStringLiteral("ClaveCriterioCaja"), QStringLiteral("Z"));
            const QDate cobro = fecha.addDays(static_cast<int>(azar() % 90));
            if (cobro.year() == 2016) rs.setValue(QStringLiteral("FechaCobroCriterioCaja"), cobro);
        }
    });
    // The four 420 of the year, stored whole (every box of page 1), and three activities.
    for (int t = 1; t <= 4; ++t)
        for (int casilla = 1; casilla <= 58; ++casilla)
            DbDatos.execute(QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, "
                                           "Hoja, IndexCampo, TipoCampo, ValorNume) VALUES (?, "
                                           "'420E', ?, 1, ?, 'N', ?)"),
                            {QString(u'E' + kCodigoIgic), QString::number(t), casilla,
                             casilla == 20 && t == 4 ? -80.0 : casilla * 10.5 + t});
    for (int a = 1; a <= 3; ++a)
        DbDatos.execute(QStringLiteral("INSERT INTO IGIC (Codigo, Regimen, Epigrafe, Descripcion, "
                                       "CuotaDevengada, CuotaSoportada, CuotaDerivada) VALUES (?, "
                                       "?, ?, ?, ?, ?, ?)"),
                        {kCodigoIgic, a == 3 ? QStringLiteral("S") : QStringLiteral("G"),
                         QStringLiteral("653%1").arg(a), QStringLiteral("Tienda %1").arg(a),
                         1234.56 * a, 100.0 * a, 900.0 * a});
    Espacio().commitTrans();
}

// A form loaded as the form window loads it, with its import's arguments.
class ImpresoIgic {
public:
    ImpresoIgic(const QString& modelo, const QString& periodo)
        : contribuyente_(RsContribuyentes), almacen_(Espacio(), DbDatos, DbLegal) {
        impreso.contexto.modelo = modelo;
        impreso.contexto.periodo = periodo;
        impreso.contexto.codigo = kCodigoIgic;
        impreso.contexto.tag = QStringLiteral("T") + modelo;
        impreso.contexto.contribuyente = &contribuyente_;
        if (!almacen_.AbrirFicheros() || !almacen_.CargarImpreso(impreso))
            throw std::runtime_error("no se carga el impreso");
        datos.codigoContribuyente = kCodigoIgic;
        datos.periodo = periodo;
        datos.codigoModelo = modelo;
        datos.participacion = Importe::desdeEntero(100);
        datos.impreso = &impreso;
        datos.prefijo = QStringLiteral("E");
        datos.identificador = kCodigoIgic;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente_;
        fuente.pathDatos = PathDatos;
        fuente.hoy = QDate(2017, 1, 20);
    }

    ImpresoCargado impreso;
    ImportacionImpreso datos;
    FuenteImportacion fuente;

private:
    RegistroRecordset contribuyente_;
    ImpresoAlmacenado almacen_;
};

ImpresoIgic* g420 = nullptr;
ImpresoIgic* g425 = nullptr;

// What the form window's import command does: clear, import, recalculate.
void Importar420DesdeLaVentana(benchmark::State& estado) {
    ImpresoIgic& f = *g420;
    for (auto _ : estado) {
        LimpiarParaImportar(f.impreso);
        ImportarDatosModelo(f.datos, f.fuente);
        RecalcularModelo(f.impreso, 1, 0);
    }
    estado.counters["resultado"] = f.impreso.campo(1, 20).ValorNume;
}

void Importar425DesdeLaVentana(benchmark::State& estado) {
    ImpresoIgic& f = *g425;
    for (auto _ : estado) {
        LimpiarParaImportar(f.impreso);
        ImportarDatosResumenes(f.datos, f.fuente);
        RecalcularModelo(f.impreso, 1, 0);
    }
    estado.counters["ingresos"] = f.impreso.campo(3, 125).ValorNume;
}

void Borrador425EnPdf(benchmark::State& estado) {
    ImpresoIgic& f = *g425;
    LimpiarParaImportar(f.impreso);
    ImportarDatosResumenes(f.datos, f.fuente);
    RecalcularModelo(f.impreso, 1, 0);
    Borrador borrador;
    borrador.impreso = &f.impreso;
    borrador.modelo = QStringLiteral("425");
    borrador.periodo = QStringLiteral("A");
    borrador.carpeta = PathAplicacion + QStringLiteral("2016/");
    borrador.fuente = FuenteBorrador(borrador.modelo);
    const QString ruta = PathDatos + QStringLiteral("borrador425.pdf");
    for (auto _ : estado)
        GuardarBorradorPdf(borrador, {1, 2, 3, 4}, ruta);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    InstalacionBench instalacion(kCodigoIgic);
    // Nothing is asked here; a message that did come would be answered and not wait.
    Dialogos::Guion guion;
    LibroIgic();
    {
        ImpresoIgic i420(QStringLiteral("420"), QStringLiteral("2"));
        ImpresoIgic i425(QStringLiteral("425"), QStringLiteral("A"));
        g420 = &i420;
        g425 = &i425;
        benchmark::RegisterBenchmark("Importar420/comandoDeLaVentana", Importar420DesdeLaVentana)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark("Importar425/comandoDeLaVentana", Importar425DesdeLaVentana)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark("Borrador425/pdf", Borrador425EnPdf)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RunSpecifiedBenchmarks();
        g420 = nullptr;
        g425 = nullptr;
    }
    benchmark::Shutdown();
    if (!guion.textos().isEmpty()) {
        std::fprintf(stderr, "mensajes: %s\n", qPrintable(guion.textos().join(u'\n')));
        return 1;
    }
    return 0;
}
