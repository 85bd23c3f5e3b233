// The import of the annual VAT summary 390 from a book of 100,000 entries of one general-regime
// taxpayer spread over 2016 (sales and purchases at 21, 10 and 4 %, some with the equivalence
// surcharge, some with two VAT lines, credit notes, cash-criterion entries, capital goods,
// intra-community acquisitions and their counterparts, exports), its VAT activities and the four
// stored 303 returns of the year. Goal: under 400 ms for the gathering of the summary from the
// data file, which is the whole of the import's reading; writing its boxes into the form is a
// few hundred assignments.

#include "instalacion_bench.h"
#include "libro_bench.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "forms/import/importar_390.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>

namespace {

// RUK_BENCH_ENTRADAS gives another size, for a quick look.
const int kEntradas390 = qEnvironmentVariableIsSet("RUK_BENCH_ENTRADAS")
                             ? qEnvironmentVariableIntValue("RUK_BENCH_ENTRADAS")
                             : 100000;
const QString kCodigoImp390 = QStringLiteral("A1");

// A rate in hundredths of a percent applied to cents, rounded half away from zero.
Importe Cuota(int64_t centimos, int64_t centesimas) {
    const int64_t producto = centimos * centesimas;
    const int64_t redondeo = producto >= 0 ? 5000 : -5000;
    return Importe::desdeCentimos((producto + redondeo) / 10000);
}

void LibroImp390() {
    std::mt19937 azar(2016);
    const auto tanto = [&azar](int sobreCien) {
        return static_cast<int>(azar() % 100) < sobreCien;
    };
    struct Tipo {
        int64_t iva, recargo; // hundredths of a percent
    };
    static constexpr Tipo kTipos[] = {{2100, 520}, {1000, 140}, {400, 50}};
    Espacio().beginTrans();
    const QDate enero(2016, 1, 1);
    LlenarLibroBench(kEntradas390, [&](Recordset& rs, int) {
        const bool ingreso = tanto(55);
        const QDate fecha = enero.addDays(static_cast<int>(azar() % 366));
        rs.setValue(QStringLiteral("Codigo"), kCodigoImp390);
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), 1);
        rs.setValue(QStringLiteral("TipoIG"), ingreso ? QStringLiteral("I") : QStringLiteral("G"));
        rs.setValue(QStringLiteral("RegimenIva"),
                    tanto(2) ? QStringLiteral("S") : QStringLiteral("G"));
        rs.setValue(QStringLiteral("Fecha"), fecha);
        rs.setValue(QStringLiteral("FechaFactura"), fecha);
        QString clase = QStringLiteral("+");
        const int c = static_cast<int>(azar() % 100);
        static const char* const kIngresos[] = {"H", "K", "B", "C", "I", "X"};
        static const char* const kGastos[] = {"I", "A", "F", "E", "B", "C", "D", "G"};
        if (ingreso && c < 12)
            clase = QString::fromLatin1(kIngresos[c / 2]);
        else if (!ingreso && c < 24)
            clase = QString::fromLatin1(kGastos[c / 3]);
        rs.setValue(QStringLiteral("ClaseMov"), clase);
        const int64_t signo = tanto(2) ? -1 : 1;
        const int lineas = tanto(10) ? 2 : 1;
        const bool recargo = ingreso && tanto(8);
        Importe total;
        for (int n = 1; n <= lineas; ++n) {
            const int t = static_cast<int>(azar() % 10);
            const Tipo& tipo = kTipos[t < 7 ? 0 : t < 9 ? 1 : 2];
            const int64_t centimos = signo * (500 + static_cast<int64_t>(azar() % 400000));
            const Importe base = Importe::desdeCentimos(centimos);
            const Importe cuota = Cuota(centimos, tipo.iva);
            const QString k = QString::number(n);
            rs.setValue(QStringLiteral("BaseImponible") + k, QVariant::fromValue(base));
            rs.setValue(QStringLiteral("PorcentajeIva") + k,
                        QVariant::fromValue(Importe::desdeCentimos(tipo.iva)));
            rs.setValue(QStringLiteral("CuotaIva") + k, QVariant::fromValue(cuota));
            total += base + cuota;
            if (recargo) {
                const Importe cuotaRecargo = Cuota(centimos, tipo.recargo);
                rs.setValue(QStringLiteral("PorcentajeEquiva") + k,
                            QVariant::fromValue(Importe::desdeCentimos(tipo.recargo)));
                rs.setValue(QStringLiteral("CuotaEquivalencia") + k,
                            QVariant::fromValue(cuotaRecargo));
                total += cuotaRecargo;
            }
            rs.setValue(QStringLiteral("IvaDeducible") + k,
                        tanto(3) ? QStringLiteral("No") : QStringLiteral("Sí"));
        }
        rs.setValue(QStringLiteral("ImporteFactura"), QVariant::fromValue(total));
        if (tanto(5)) {
            rs.setValue(QStringLiteral("ClaveCriterioCaja"), QStringLiteral("Z"));
            const QDate cobro = fecha.addDays(static_cast<int>(azar() % 90));
            if (cobro.year() == 2016) rs.setValue(QStringLiteral("FechaCobroCriterioCaja"), cobro);
        }
    });
    // The activities: the shop, main, and a simplified-regime bar.
    DbDatos.execute(QStringLiteral("INSERT INTO Iva (Codigo, TipoActividad, Regimen, Epigrafe, "
                                   "Descripcion, ActividadPrincipal) VALUES (?, 'E', 'G', "
                                   "'6521', 'Tienda', 'Sí')"),
                    {kCodigoImp390});
    DbDatos.execute(QStringLiteral("INSERT INTO Iva (Codigo, TipoActividad, Regimen, Epigrafe, "
                                   "Descripcion, CuotaDevengada) VALUES (?, 'E', 'S', '6721', "
                                   "'Bar', 2500)"),
                    {kCodigoImp390});
    // The four quarters' returns, filed: every box of page 1 and the results of page 4.
    for (int t = 1; t <= 4; ++t) {
        for (int casilla = 1; casilla <= 63; ++casilla)
            DbDatos.execute(
                QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, "
                               "IndexCampo, TipoCampo, ValorNume) VALUES (?, '303E', ?, 1, ?, "
                               "'N', ?)"),
                {QString(u'E' + kCodigoImp390), QString::number(t), casilla, 100.0 * casilla});
        for (int casilla = 1; casilla <= 40; ++casilla)
            DbDatos.execute(
                QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, "
                               "IndexCampo, TipoCampo, ValorNume) VALUES (?, '303E', ?, 4, ?, "
                               "'N', ?)"),
                {QString(u'E' + kCodigoImp390), QString::number(t), casilla,
                 casilla == 34 ? 1000.0 - 600 * t : 1.0});
    }
    Espacio().commitTrans();
}

void Importar390(benchmark::State& estado) {
    Declarante390 d;
    d.codigo = kCodigoImp390;
    d.clave = u'E' + kCodigoImp390;
    d.compensar = true;
    Resultado390 r;
    for (auto _ : estado) {
        PasoImportacion paso;
        r = Resultado390();
        Calcular390(DbDatos, d, r, paso);
    }
    // [05] and [99], for a look at the figures.
    estado.counters["casilla05"] = r.numeros[{2, 5}];
    estado.counters["casilla99"] = r.numeros[{7, 18}];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    InstalacionBench instalacion(kCodigoImp390);
    // Nothing is asked here; a message that did come would be answered and not wait.
    Dialogos::Guion guion;
    LibroImp390();
    benchmark::RegisterBenchmark("Importar390/resumenDelAnyo", Importar390)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!guion.textos().isEmpty()) {
        std::fprintf(stderr, "mensajes: %s\n", qPrintable(guion.textos().join(u'\n')));
        return 1;
    }
    return 0;
}
