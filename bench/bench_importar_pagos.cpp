// The imports of the income-tax instalments 130 and 131 for the fourth quarter, over a table of
// stored forms of 250,000 rows: 1,000 taxpayers with their three earlier quarters of 130 and 131
// saved (about 40 boxes each), the imported taxpayer among them, with direct-estimation and
// module activities. Goal: under 20 ms for each import.

#include "instalacion_bench.h"

#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "forms/engine/impreso_almacenado.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/importar_modelo.h"
#include "platform/db/base_datos.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace {

const QString kCodigoPagos = QStringLiteral("B0500");
constexpr int kContribuyentes = 1000;
constexpr int kFilasPorModelo = 125; // three quarters of about 42 boxes

QVariant Dinero(int64_t euros) {
    return QVariant::fromValue(Importe::desdeEntero(euros));
}

void LibroPagos() {
    Espacio().beginTrans();
    const QString sql = QStringLiteral(
        "INSERT INTO Liquidaciones (Codigo, Modelo, Tipo, Hoja, IndexCampo, TipoCampo, "
        "ValorNume) VALUES (?, ?, ?, 1, ?, 'N', ?)");
    for (int n = 0; n < kContribuyentes; ++n) {
        const QString codigo = QStringLiteral("EB%1").arg(n, 4, 10, QLatin1Char('0'));
        for (const char* modelo : {"130E", "131E"})
            for (int k = 0; k < kFilasPorModelo; ++k)
                DbDatos.execute(sql, {codigo, QString::fromLatin1(modelo),
                                      QString::number(k / 42 + 1), k % 42 + 1,
                                      (k % 7 - 2) * 100.5});
    }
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

// The form of the fourth quarter loaded as the form window loads it.
class ImpresoPago {
public:
    explicit ImpresoPago(const QString& modelo)
        : contribuyente_(RsContribuyentes), almacen_(Espacio(), DbDatos, DbLegal) {
        impreso.contexto.modelo = modelo;
        impreso.contexto.periodo = QStringLiteral("4");
        impreso.contexto.codigo = kCodigoPagos;
        impreso.contexto.tag = u'T' + modelo;
        impreso.contexto.contribuyente = &contribuyente_;
        if (!almacen_.AbrirFicheros() || !almacen_.CargarImpreso(impreso))
            throw std::runtime_error("no se carga el impreso");
        datos.codigoContribuyente = kCodigoPagos;
        datos.periodo = QStringLiteral("4");
        datos.codigoModelo = modelo;
        datos.participacion = Importe::desdeEntero(100);
        datos.impreso = &impreso;
        datos.prefijo = QStringLiteral("E");
        datos.identificador = kCodigoPagos;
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

void Importar(benchmark::State& estado, const QString& modelo, int casillaResultado) {
    ImpresoPago f(modelo);
    for (auto _ : estado) {
        LimpiarParaImportar(f.impreso);
        ImportarDatosModelo(f.datos, f.fuente);
    }
    estado.counters["resultado"] = f.impreso.campo(1, casillaResultado).ValorNume;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    InstalacionBench instalacion(kCodigoPagos);
    Dialogos::Guion guion;
    LibroPagos();
    benchmark::RegisterBenchmark("ImportarPagos/modelo130CuartoTrimestre",
                                 [](benchmark::State& e) { Importar(e, QStringLiteral("130"), 33); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("ImportarPagos/modelo131CuartoTrimestre",
                                 [](benchmark::State& e) { Importar(e, QStringLiteral("131"), 6); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!guion.textos().isEmpty()) {
        std::fprintf(stderr, "mensajes: %s\n", qPrintable(guion.textos().join(u'\n')));
        return 1;
    }
    return 0;
}
