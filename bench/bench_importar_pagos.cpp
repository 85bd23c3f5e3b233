// The imports of the income-tax instalments 130 and 131 for the fourth quarter, over a table of
// stored forms of 250,000 rows: 1,000 taxpayers with their three earlier quarters of 130 and 131
// saved (about 40 boxes each), the imported taxpayer among them, with direct-estimation and
// module activities. Goal: under 20 ms for each import.

#include "impreso_bench.h"
#include "instalacion_bench.h"
#include "libro_bench.h"

#include "core/bases_datos.h"
#include "forms/import/importar_modelo.h"
#include "platform/text/importe.h"

#include <benchmark/benchmark.h>

namespace {

// The stored rows of n = 500 are keyed EB0500, which is 'E' + B0500, the form the other benchmarks
// use for a taxpayer's key.
const QString kCodigoPagos = QStringLiteral("B0500");
constexpr int kContribuyentes = 1000;
// k / 42 + 1 gives quarter 1 for k 0 to 41, quarter 2 for 42 to 83 and quarter 3 for 84 to 124,
// which holds only 41 boxes. Over 1,000 taxpayers and 2 models this makes 1000 × 2 × 125 = 250,000
// rows.
constexpr int kFilasPorModelo = 125; // three quarters of about 42 boxes

// Turns whole euros into an Importe carried in a QVariant, the type the inserts bind.
QVariant Dinero(int64_t euros) {
    return QVariant::fromValue(Importe::desdeEntero(euros));
}

void LibroPagos() {
    Espacio().beginTrans();
    for (int n = 0; n < kContribuyentes; ++n) {
        // Zero-padded to four digits, so n = 7 gives EB0007.
        const QString codigo = QStringLiteral("EB%1").arg(n, 4, 10, QLatin1Char('0'));
        // Box values cycle through seven figures, (k % 7 − 2) × 100.5, from −201 to 402.
        for (const char* modelo : {"130E", "131E"})
            for (int k = 0; k < kFilasPorModelo; ++k)
                GrabarCasillaBench(codigo, QString::fromLatin1(modelo), QString::number(k / 42 + 1),
                                   1, k % 42 + 1, (k % 7 - 2) * 100.5);
    }
    // There are three direct-estimation activities with the same figures. The third has postal
    // code 51001, the other two 42001.
    for (int a = 0; a < 3; ++a)
        DbDatos.execute(
            QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, CodigoPostal, "
                           "CoeficienteGastos, NetoAnterior, IngresoTrimestre1, "
                           "IngresoTrimestre2, IngresoTrimestre3, IngresoTrimestre4, "
                           "GastosTrimestre4, RetencionTrimestre4) VALUES (?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?)"),
            {kCodigoPagos, a == 2 ? QStringLiteral("51001") : QStringLiteral("42001"), Dinero(5),
             Dinero(3000), Dinero(8000), Dinero(9000), Dinero(7000), Dinero(10000),
             Dinero(4000), Dinero(300)});
    // There are five module activities, with epigraphs 65230 to 65234.
    for (int a = 0; a < 5; ++a)
        DbDatos.execute(QStringLiteral("INSERT INTO [Modulos Empresariales] (Codigo, Epigrafe, "
                                       "NetoTrimestre4, CuotaTrimestre4, NetoAnterior) VALUES "
                                       "(?, ?, ?, ?, ?)"),
                        {kCodigoPagos, QStringLiteral("6523%1").arg(a), Dinero(12000),
                         Dinero(480), Dinero(1000)});
    DbDatos.execute(QStringLiteral("INSERT INTO [Modulos Agrarios] (Codigo, Epigrafe, "
                                   "IngresosTrimestre4, RetencionTrimestre4) VALUES (?, '0111', "
                                   "?, ?)"),
                    {kCodigoPagos, Dinero(15000), Dinero(30)});
    Espacio().commitTrans();
}

// The form is built once, outside the loop. Each iteration clears and imports it without
// recalculating, so only the import is timed.
void Importar(benchmark::State& estado, const QString& modelo, int casillaResultado) {
    ImpresoBench f(modelo, QStringLiteral("4"), kCodigoPagos, QDate(2017, 1, 20));
    for (auto _ : estado) {
        LimpiarParaImportar(f.impreso);
        ImportarDatosModelo(f.datos, f.fuente);
    }
    // Reads the result box of page 1 as the last iteration left it.
    estado.counters["resultado"] = f.impreso.campo(1, casillaResultado).ValorNume;
}

} // namespace

int main(int argc, char** argv) {
    return MainInstalacionBench(argc, argv, kCodigoPagos, [] {
        LibroPagos();
        // The result is box 33 for the 130 and box 6 for the 131.
        benchmark::RegisterBenchmark("ImportarPagos/modelo130CuartoTrimestre",
                                     [](benchmark::State& e) { Importar(e, QStringLiteral("130"), 33); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark("ImportarPagos/modelo131CuartoTrimestre",
                                     [](benchmark::State& e) { Importar(e, QStringLiteral("131"), 6); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RunSpecifiedBenchmarks();
    });
}
