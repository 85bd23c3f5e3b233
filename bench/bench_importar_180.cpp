// The model 180 of a taxpayer with 5,000 lessors over a book of 100,000 entries of 2016 (60,000
// of them rents of urban premises, the rest professionals' invoices and payrolls the 180 leaves
// out): the lessors gathered from the year's rents and their client records, then the direct
// file (5,000 lessors do not fit the form's 40). No goal is set for it; it shows that the
// lessors are counted without a ceiling at a cost that grows with the book.

#include "instalacion_bench.h"
#include "libro_bench.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "forms/import/importar_180.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

const int kEntradas180 = qEnvironmentVariableIsSet("RUK_BENCH_ENTRADAS")
                             ? qEnvironmentVariableIntValue("RUK_BENCH_ENTRADAS")
                             : 100000;
constexpr int kArrendadores180 = 5000;
const QString kCodigoImp180 = QStringLiteral("A1");

QString NifArrendador(int n) {
    return QString::number(10000000 + n) + u'X';
}

void LibroImp180() {
    std::mt19937 azar(180);
    Espacio().beginTrans();
    for (int n = 1; n <= kArrendadores180; ++n)
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, CodigoPostal, "
                                       "CodigoSituacion, ArrendadoDomicilio, ArrendadoNumero, "
                                       "ArrendadoCodigoPostal) VALUES (?, ?, ?, '28001', '1', 'MAYOR', '12', "
                                       "'28013')"),
                        QVariantList{kCodigoImp180, NifArrendador(n),
                                     QStringLiteral("Arrendador número %1, S.L.").arg(n)});
    const QDate enero(2016, 1, 1);
    LlenarLibroBench(kEntradas180, [&](Recordset& rs, int i) {
        const bool alquiler = i % 5 < 3;
        const qint64 base = 10000 + azar() % 1000000;
        rs.setValue(QStringLiteral("Codigo"), kCodigoImp180);
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), 1);
        rs.setValue(QStringLiteral("TipoIG"), QStringLiteral("G"));
        rs.setValue(QStringLiteral("RegimenIva"), QStringLiteral("G"));
        rs.setValue(QStringLiteral("ClaseMov"), alquiler ? QStringLiteral("A") : QStringLiteral("F"));
        rs.setValue(QStringLiteral("Fecha"), enero.addDays(static_cast<int>(azar() % 366)));
        rs.setValue(QStringLiteral("NifClienteProveedor"),
                    NifArrendador(1 + static_cast<int>(azar() % kArrendadores180)));
        rs.setValue(QStringLiteral("BaseImponible1"), QVariant::fromValue(Importe::desdeCentimos(base)));
        rs.setValue(QStringLiteral("Retencion"), QVariant::fromValue(Importe::desdeCentimos(base * 19 / 100)));
    });
    Espacio().commitTrans();
}

void Importar180(benchmark::State& estado) {
    QTemporaryDir carpeta;
    Declarante180 declarante;
    declarante.nif = QStringLiteral("12345678Z");
    declarante.nombre = QStringLiteral("PRUEBA");
    qsizetype arrendadores = 0;
    for (auto _ : estado) {
        PasoImportacion paso;
        const Declaracion180 d = Recoger180(DbDatos, kCodigoImp180, paso);
        QString fallo;
        if (!Grabar180Directo(declarante, d.arrendadores, carpeta.path(), fallo))
            estado.SkipWithError(qPrintable(fallo));
        arrendadores = d.arrendadores.size();
    }
    estado.counters["arrendadores"] = static_cast<double>(arrendadores);
}

} // namespace

int main(int argc, char** argv) {
    return MainInstalacionBench(argc, argv, kCodigoImp180, [] {
        LibroImp180();
        benchmark::RegisterBenchmark("Importar180/ficheroDirecto", Importar180)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RunSpecifiedBenchmarks();
    });
}
