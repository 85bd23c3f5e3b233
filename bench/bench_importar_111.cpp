// The import of model 111 for the first quarter from a book of 100,000 entries of one taxpayer
// spread over 2016: sales, purchases, payrolls of 300 employees, invoices of 2,000 professionals
// (most with a withholding, at 15 or 7 %), rents of 20 premises, some entries under the cash
// criterion and a few without the payee's NIF. Goal: under 300 ms for the form window's whole
// command (clearing, import and recalculation). The 115 of the same quarter is measured beside it.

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
const int kEntradas111 = qEnvironmentVariableIsSet("RUK_BENCH_ENTRADAS")
                             ? qEnvironmentVariableIntValue("RUK_BENCH_ENTRADAS")
                             : 100000;
const QString kCodigoImp111 = QStringLiteral("R1");
const QString kTrimestreImp111 = QStringLiteral("1");

QString Nif(int n, char letra) {
    return QStringLiteral("%1%2").arg(n, 8, 10, QLatin1Char('0')).arg(QLatin1Char(letra));
}

void LibroImp111() {
    std::mt19937 azar(2016);
    const auto centimos = [&azar](int64_t hasta) {
        return static_cast<int64_t>(azar() % static_cast<uint32_t>(hasta)) + 100;
    };
    Espacio().beginTrans();
    const QDate enero(2016, 1, 1);
    LlenarLibroBench(kEntradas111, [&](Recordset& rs, int) {
        const int c = static_cast<int>(azar() % 100);
        const QDate fecha = enero.addDays(static_cast<int>(azar() % 366));
        rs.setValue(QStringLiteral("Codigo"), kCodigoImp111);
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), 1);
        rs.setValue(QStringLiteral("TipoIG"), c < 40 ? QStringLiteral("I") : QStringLiteral("G"));
        rs.setValue(QStringLiteral("RegimenIva"), QStringLiteral("G"));
        rs.setValue(QStringLiteral("Fecha"), fecha);
        QString clase = QStringLiteral("+"), nif;
        const int64_t base = centimos(500000);
        int64_t tanto = 0; // percent
        if (c >= 40 && c < 60) {
            clase = QStringLiteral("E");
            nif = Nif(static_cast<int>(azar() % 300), 'E');
            tanto = 15;
        } else if (c >= 60 && c < 80) {
            clase = QStringLiteral("F");
            nif = Nif(1000 + static_cast<int>(azar() % 2000), 'F');
            tanto = azar() % 4 == 0 ? 7 : azar() % 10 == 0 ? 0 : 15;
        } else if (c >= 80 && c < 85) {
            clase = QStringLiteral("A");
            nif = Nif(5000 + static_cast<int>(azar() % 20), 'A');
            tanto = 19;
        } else {
            nif = Nif(9000 + static_cast<int>(azar() % 3000), 'P');
        }
        if (azar() % 1000 == 0) nif.clear();
        rs.setValue(QStringLiteral("ClaseMov"), clase);
        rs.setValue(QStringLiteral("NifClienteProveedor"), nif);
        rs.setValue(QStringLiteral("BaseImponible1"),
                    QVariant::fromValue(Importe::desdeCentimos(base)));
        rs.setValue(QStringLiteral("Retencion"),
                    QVariant::fromValue(Importe::desdeCentimos(base * tanto / 100)));
        rs.setValue(QStringLiteral("Concepto"), QStringLiteral("GASTO"));
        if (azar() % 20 == 0) {
            rs.setValue(QStringLiteral("ClaveCriterioCaja"), QStringLiteral("Z"));
            const QDate cobro = fecha.addDays(static_cast<int>(azar() % 90));
            if (cobro.year() == 2016) rs.setValue(QStringLiteral("FechaCobroCriterioCaja"), cobro);
        }
    });
    Espacio().commitTrans();
}

// The form of the quarter loaded as the form window loads it.
class ImpresoRetenciones {
public:
    explicit ImpresoRetenciones(const QString& modelo)
        : contribuyente_(RsContribuyentes), almacen_(Espacio(), DbDatos, DbLegal) {
        impreso.contexto.modelo = modelo;
        impreso.contexto.periodo = kTrimestreImp111;
        impreso.contexto.codigo = kCodigoImp111;
        impreso.contexto.tag = u'T' + modelo;
        impreso.contexto.contribuyente = &contribuyente_;
        if (!almacen_.AbrirFicheros() || !almacen_.CargarImpreso(impreso))
            throw std::runtime_error("no se carga el impreso");
        datos.codigoContribuyente = kCodigoImp111;
        datos.periodo = kTrimestreImp111;
        datos.codigoModelo = modelo;
        datos.participacion = Importe::desdeEntero(100);
        datos.impreso = &impreso;
        datos.prefijo = QStringLiteral("E");
        datos.identificador = kCodigoImp111;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente_;
        fuente.pathDatos = PathDatos;
        fuente.hoy = QDate(2016, 4, 10);
    }

    ImpresoCargado impreso;
    ImportacionImpreso datos;
    FuenteImportacion fuente;

private:
    RegistroRecordset contribuyente_;
    ImpresoAlmacenado almacen_;
};

// What the form window's import command does: clear, import, recalculate.
void ImportarDesdeLaVentana(benchmark::State& estado, const QString& modelo) {
    ImpresoRetenciones f(modelo);
    for (auto _ : estado) {
        LimpiarParaImportar(f.impreso);
        ImportarDatosModelo(f.datos, f.fuente);
        RecalcularModelo(f.impreso, 1, 0);
    }
    estado.counters["perceptores"] = f.impreso.campo(1, 1).ValorNume;
    estado.counters["retenciones"] = f.impreso.campo(1, 3).ValorNume;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    InstalacionBench instalacion(kCodigoImp111);
    // The entries without NIF are named in a notice, answered here without waiting.
    Dialogos::Guion guion;
    LibroImp111();
    benchmark::RegisterBenchmark(
        "Importar111/comandoDeLaVentana",
        [](benchmark::State& e) { ImportarDesdeLaVentana(e, QStringLiteral("110")); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark(
        "Importar115/comandoDeLaVentana",
        [](benchmark::State& e) { ImportarDesdeLaVentana(e, QStringLiteral("115")); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const QString& texto : guion.textos())
        if (!texto.startsWith(QStringLiteral("Estos apuntes no tienen el NIF"))) {
            std::fprintf(stderr, "mensaje: %s\n", qPrintable(texto));
            return 1;
        }
    return 0;
}
