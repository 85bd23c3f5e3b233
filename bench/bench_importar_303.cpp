// The import of model 303 for one quarter from a book of 100,000 entries of one general-regime
// taxpayer, spread over 2016: sales and purchases at 21, 10 and 4 %, some with the equivalence
// surcharge, some with two VAT lines, some credit notes, some under the cash criterion collected
// up to three months later, capital goods, intra-community and export entries, and the first
// quarter's stored return to carry from. Goal: under 300 ms for the form window's whole command
// (clearing, import and recalculation); the import and the recalculation are measured apart.
//
// The form is loaded over an installation laid out in a temporary directory, with the forms
// database the build compiled.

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
#include <tuple>

namespace {

// RUK_BENCH_ENTRADAS gives another size, for a quick look.
const int kEntradas303 = qEnvironmentVariableIsSet("RUK_BENCH_ENTRADAS")
                             ? qEnvironmentVariableIntValue("RUK_BENCH_ENTRADAS")
                             : 100000;
const QString kCodigoImp303 = QStringLiteral("A1");
const QString kTrimestreImp303 = QStringLiteral("2");

// A rate in hundredths of a percent applied to cents, rounded half away from zero.
Importe Cuota(int64_t centimos, int64_t centesimas) {
    const int64_t producto = centimos * centesimas;
    const int64_t redondeo = producto >= 0 ? 5000 : -5000;
    return Importe::desdeCentimos((producto + redondeo) / 10000);
}

void LibroImp303() {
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
    LlenarLibroBench(kEntradas303, [&](Recordset& rs, int) {
        const bool ingreso = tanto(55);
        const QDate fecha = enero.addDays(static_cast<int>(azar() % 366));
        rs.setValue(QStringLiteral("Codigo"), kCodigoImp303);
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), 1);
        rs.setValue(QStringLiteral("TipoIG"), ingreso ? QStringLiteral("I") : QStringLiteral("G"));
        rs.setValue(QStringLiteral("RegimenIva"),
                    tanto(2) ? QStringLiteral("E") : QStringLiteral("G"));
        rs.setValue(QStringLiteral("Fecha"), fecha);
        rs.setValue(QStringLiteral("FechaFactura"), fecha);
        QString clase = QStringLiteral("+");
        const int c = static_cast<int>(azar() % 100);
        if (ingreso) {
            if (c < 2)
                clase = QStringLiteral("H");
            else if (c < 4)
                clase = QStringLiteral("K");
        } else {
            static const char* const kGastos[] = {"I", "A", "F", "E", "B", "M", "S"};
            if (c < 21) clase = QString::fromLatin1(kGastos[c / 3]);
        }
        rs.setValue(QStringLiteral("ClaseMov"), clase);
        // A few credit notes, and some invoices with a second line at another rate.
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
            rs.setValue(QStringLiteral("IRPF") + k, QStringLiteral("Sí"));
        }
        rs.setValue(QStringLiteral("ImporteFactura"), QVariant::fromValue(total));
        // Under the cash criterion: counted in the month it is collected or paid.
        if (tanto(5)) {
            rs.setValue(QStringLiteral("ClaveCriterioCaja"), QStringLiteral("Z"));
            const QDate cobro = fecha.addDays(static_cast<int>(azar() % 90));
            if (cobro.year() == 2016) rs.setValue(QStringLiteral("FechaCobroCriterioCaja"), cobro);
        }
    });
    // The first quarter's return, filed: its total output VAT, and an amount to compensate on
    // page 4.
    for (const auto& [hoja, casilla, valor] : {std::tuple{1, 21, 5000.0}, {4, 33, 1234.56}})
        DbDatos.execute(QStringLiteral("INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, "
                                       "IndexCampo, TipoCampo, ValorNume) VALUES (?, '303E', "
                                       "'1', ?, ?, 'N', ?)"),
                        {QString(u'E' + kCodigoImp303), hoja, casilla, valor});
    Espacio().commitTrans();
}

// The form of the quarter loaded as the form window loads it.
class Impreso303 {
public:
    Impreso303() : contribuyente_(RsContribuyentes), almacen_(Espacio(), DbDatos, DbLegal) {
        impreso.contexto.modelo = QStringLiteral("303");
        impreso.contexto.periodo = kTrimestreImp303;
        impreso.contexto.codigo = kCodigoImp303;
        impreso.contexto.tag = QStringLiteral("T303");
        impreso.contexto.contribuyente = &contribuyente_;
        if (!almacen_.AbrirFicheros() || !almacen_.CargarImpreso(impreso))
            throw std::runtime_error("no se carga el 303");
        datos.codigoContribuyente = kCodigoImp303;
        datos.periodo = kTrimestreImp303;
        datos.codigoModelo = QStringLiteral("303");
        datos.participacion = Importe::desdeEntero(100);
        datos.impreso = &impreso;
        datos.prefijo = QStringLiteral("E");
        datos.identificador = kCodigoImp303;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente_;
        fuente.pathDatos = PathDatos;
        fuente.hoy = QDate(2016, 7, 10);
    }

    ImpresoCargado impreso;
    ImportacionImpreso datos;
    FuenteImportacion fuente;

private:
    RegistroRecordset contribuyente_;
    ImpresoAlmacenado almacen_;
};

Impreso303* gImpreso303 = nullptr;

// What the form window's import command does: clear, import, recalculate.
void ImportarDesdeLaVentana(benchmark::State& estado) {
    Impreso303& f = *gImpreso303;
    for (auto _ : estado) {
        LimpiarParaImportar(f.impreso);
        ImportarDatosModelo(f.datos, f.fuente);
        RecalcularModelo(f.impreso, 1, 0);
    }
    // [27] and [71] of the quarter, for a look at the figures.
    estado.counters["casilla71"] = f.impreso.campo(4, 34).ValorNume;
    estado.counters["casilla27"] = f.impreso.campo(1, 21).ValorNume;
}

void SoloImportar(benchmark::State& estado) {
    Impreso303& f = *gImpreso303;
    for (auto _ : estado)
        ImportarDatosModelo(f.datos, f.fuente);
}

// The window's part alone: the recalculation of the imported form.
void SoloRecalculo(benchmark::State& estado) {
    Impreso303& f = *gImpreso303;
    LimpiarParaImportar(f.impreso);
    ImportarDatosModelo(f.datos, f.fuente);
    for (auto _ : estado)
        RecalcularModelo(f.impreso, 1, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    InstalacionBench instalacion(kCodigoImp303);
    // Nothing is asked here; a message that did come would be answered and not wait.
    Dialogos::Guion guion;
    LibroImp303();
    {
        Impreso303 impreso;
        gImpreso303 = &impreso;
        benchmark::RegisterBenchmark("Importar303/comandoDeLaVentana", ImportarDesdeLaVentana)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark("Importar303/soloImportacion", SoloImportar)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark("Importar303/soloRecalculo", SoloRecalculo)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RunSpecifiedBenchmarks();
        gImpreso303 = nullptr;
    }
    benchmark::Shutdown();
    if (!guion.textos().isEmpty()) {
        std::fprintf(stderr, "mensajes: %s\n", qPrintable(guion.textos().join(u'\n')));
        return 1;
    }
    return 0;
}
