// The model 347 import of a taxpayer with 2,000 clients and suppliers over a book of 100,000
// entries of 2016 (one in ten under the VAT cash criterion, which the import reads from the
// entries), the parties' totals as the accumulation leaves them, then the direct files of the
// declaration (2,000 parties do not fit the form): the gathering from the data file and the
// writing of "347.las" and "347.ADI". Goal: under 1 s.

#include "instalacion_bench.h"
#include "libro_bench.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "forms/import/importar_347.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// RUK_BENCH_ENTRADAS, read once at static initialisation, replaces the 100,000 entries. Qt's
// integer reading yields 0 for a value that is not a number, and then the book is empty.
const int kEntradas347 = qEnvironmentVariableIsSet("RUK_BENCH_ENTRADAS")
                             ? qEnvironmentVariableIntValue("RUK_BENCH_ENTRADAS")
                             : 100000;
// The parties are numbered 1 to 2000, and each entry points at one of them through
// ContadorClienteProveedor.
constexpr int kPartes347 = 2000;
const QString kCodigoImp347 = QStringLiteral("A1");

void LibroImp347() {
    // A single generator feeds both the parties' volumes and the entries, so changing the number
    // of parties shifts every draw the entries get.
    std::mt19937 azar(347);
    Espacio().beginTrans();
    for (int n = 1; n <= kPartes347; ++n) {
        // Sales run from 2000.0 to 41999.9, and purchases are half of that. Every party is marked
        // Baja 'Sí'. ArrendadoIngresos is 3600 for each fiftieth party, and ImporteMetalico is
        // 7000 for each seventh (n = 7, 14, …).
        const double ventas = 2000 + (azar() % 400000) / 10.0;
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, CodigoPostal, "
                                       "Baja, VolumenVentas, VolumenVentas1T, VolumenCompras, "
                                       "VolumenCompras2T, ArrendadoIngresos, ImporteMetalico) VALUES "
                                       "(?, ?, ?, '28001', 'Sí', ?, ?, ?, ?, ?, ?)"),
                        QVariantList{kCodigoImp347, QString(QString::number(10000000 + n) + u'X'),
                         QStringLiteral("Cliente número %1, S.L.").arg(n), ventas, ventas, ventas / 2,
                         ventas / 2, n % 50 == 0 ? 3600.0 : 0.0, n % 7 == 0 ? 7000.0 : 0.0});
    }
    const QDate enero(2016, 1, 1);
    LlenarLibroBench(kEntradas347, [&](Recordset& rs, int i) {
        // The day is drawn before the party and the amount, and 2016 is a leap year, so offsets 0
        // to 365 cover it from 1 January to 31 December.
        const QDate fecha = enero.addDays(static_cast<int>(azar() % 366));
        const bool caja = i % 10 == 0;
        rs.setValue(QStringLiteral("Codigo"), kCodigoImp347);
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), 1);
        // Two entries in three (i not divisible by 3) are type I, and the rest type G.
        rs.setValue(QStringLiteral("TipoIG"), i % 3 ? QStringLiteral("I") : QStringLiteral("G"));
        rs.setValue(QStringLiteral("ClaseMov"), QStringLiteral("+"));
        rs.setValue(QStringLiteral("Fecha"), fecha);
        rs.setValue(QStringLiteral("FechaFactura"), fecha);
        rs.setValue(QStringLiteral("ContadorClienteProveedor"), 1 + static_cast<int>(azar() % kPartes347));
        // An amount of 1000 to 100,999 cents, that is 10.00 to 1009.99.
        rs.setValue(QStringLiteral("ImporteFactura"), QVariant::fromValue(Importe::desdeCentimos(1000 + azar() % 100000)));
        rs.setValue(QStringLiteral("C3471"), QStringLiteral("Sí"));
        // For entries of one in ten, the 5.00 collection comes 30 days after the date, so December
        // entries are collected in 2017.
        if (caja) {
            rs.setValue(QStringLiteral("ClaveCriterioCaja"), QStringLiteral("Z"));
            rs.setValue(QStringLiteral("ImporteCriterioCaja"), QVariant::fromValue(Importe::desdeCentimos(500)));
            rs.setValue(QStringLiteral("FechaCobroCriterioCaja"), fecha.addDays(30));
        }
    });
    Espacio().commitTrans();
}

void Importar347(benchmark::State& estado) {
    QTemporaryDir carpeta;
    Declarante347 declarante;
    declarante.nif = QStringLiteral("12345678Z");
    declarante.nombre = QStringLiteral("PRUEBA");
    qsizetype declarados = 0;
    for (auto _ : estado) {
        PasoImportacion paso;
        const Declaracion347 d = Recoger347(DbDatos, kCodigoImp347, paso);
        QString fallo;
        // The direct files carry 20 January 2017 as their date. A failed write ends the benchmark
        // with the write's message.
        if (!Grabar347Directo(declarante, d, carpeta.path(), QDate(2017, 1, 20), fallo))
            estado.SkipWithError(qPrintable(fallo));
        // The count of declared parties after the last iteration is reported as a counter.
        declarados = d.declarados.size();
    }
    estado.counters["declarados"] = static_cast<double>(declarados);
}

} // namespace

int main(int argc, char** argv) {
    // The setup lambda builds the book before registering the benchmark, so only the gathering and
    // writing are timed, over ten iterations.
    return MainInstalacionBench(argc, argv, kCodigoImp347, [] {
        LibroImp347();
        benchmark::RegisterBenchmark("Importar347/ficherosDirectos", Importar347)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RunSpecifiedBenchmarks();
    });
}
