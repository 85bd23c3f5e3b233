// Model 340 over a quarter of 100,000 general-regime entries of one taxpayer (sales, purchases,
// capital goods and intra-community acquisitions, some with two or three VAT lines, some under
// the cash criterion) with 2,000 clients and suppliers: the import, read from the data file into
// the work file's lines and written whole to the scratch folder, goal under 2 s; and the model's
// file from a work file of 100,000 lines, read, completed and delivered, goal under 2 s.

#include "instalacion_bench.h"
#include "libro_bench.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/registro_datos.h"
#include "forms/import/importar_340.h"
#include "forms/import/paso_importacion.h"
#include "forms/output/telematico_340.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

const int kEntradas340 = qEnvironmentVariableIsSet("RUK_BENCH_ENTRADAS")
                             ? qEnvironmentVariableIntValue("RUK_BENCH_ENTRADAS")
                             : 100000;
constexpr int kClientes340 = 2000;
const QString kCodigo340 = QStringLiteral("A1");

void Libro340() {
    std::mt19937 azar(340);
    const auto tanto = [&azar](int sobreCien) { return static_cast<int>(azar() % 100) < sobreCien; };
    Espacio().beginTrans();
    for (int c = 1; c <= kClientes340; ++c)
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, "
                                       "CodigoPais) VALUES (?, ?, ?, 'ES')"),
                        {kCodigo340, QStringLiteral("B%1X").arg(c, 7, 10, QLatin1Char('0')),
                         QStringLiteral("Cliente Número %1, S.L.").arg(c)});
    const QDate abril(2016, 4, 1);
    LlenarLibroBench(kEntradas340, [&](Recordset& rs, int) {
        const bool ingreso = tanto(55);
        const QDate fecha = abril.addDays(static_cast<int>(azar() % 91));
        const int cliente = 1 + static_cast<int>(azar() % kClientes340);
        rs.setValue(QStringLiteral("Codigo"), kCodigo340);
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), 1);
        rs.setValue(QStringLiteral("TipoIG"), ingreso ? QStringLiteral("I") : QStringLiteral("G"));
        rs.setValue(QStringLiteral("RegimenIva"), QStringLiteral("G"));
        rs.setValue(QStringLiteral("Fecha"), fecha);
        rs.setValue(QStringLiteral("FechaFactura"), fecha);
        rs.setValue(QStringLiteral("NifClienteProveedor"),
                    QStringLiteral("B%1X").arg(cliente, 7, 10, QLatin1Char('0')));
        rs.setValue(QStringLiteral("ContadorClienteProveedor"), cliente);
        const int c = static_cast<int>(azar() % 100);
        rs.setValue(QStringLiteral("ClaseMov"), !ingreso && c < 5    ? QStringLiteral("C")
                                                : !ingreso && c < 10 ? QStringLiteral("B")
                                                                     : QStringLiteral("+"));
        const int lineas = tanto(10) ? (tanto(30) ? 3 : 2) : 1;
        for (int n = 1; n <= 3; ++n) {
            const QString k = QString::number(n);
            const qint64 centimos = n <= lineas ? 500 + static_cast<qint64>(azar() % 400000) : 0;
            rs.setValue(QStringLiteral("PorcentajeIva") + k,
                        QVariant::fromValue(Importe::desdeEntero(n == 1 ? 21 : n == 2 ? 10 : 4)));
            rs.setValue(QStringLiteral("BaseImponible") + k,
                        QVariant::fromValue(Importe::desdeCentimos(centimos)));
            rs.setValue(QStringLiteral("CuotaIva") + k,
                        QVariant::fromValue(Importe::desdeCentimos(centimos * (n == 1 ? 21 : 10) / 100)));
        }
        rs.setValue(QStringLiteral("Comentario"), QStringLiteral("Factura de mercancía"));
        rs.setValue(QStringLiteral("NumeroRegistro"), static_cast<int>(azar() % 1000000));
        if (tanto(5)) {
            rs.setValue(QStringLiteral("ClaveCriterioCaja"), QStringLiteral("Z"));
            rs.setValue(QStringLiteral("FechaCobroCriterioCaja"), fecha.addDays(10));
        }
    });
    Espacio().commitTrans();
}

void Importar340(benchmark::State& estado) {
    QTemporaryDir trabajo;
    const QString ruta = FicheroTrabajo340(trabajo.path(), kCodigo340, QStringLiteral("2"));
    qint64 registros = 0;
    for (auto _ : estado) {
        PasoImportacion paso;
        const Trabajo340 t = Leer340(DbDatos, kCodigo340, MesesImportacion340(QStringLiteral("2"), false), paso);
        GrabarTrabajo340(ruta, t);
        registros = t.registros;
    }
    estado.counters["lineas"] = static_cast<double>(registros);
}

void Fichero340(benchmark::State& estado) {
    QTemporaryDir dir;
    const QString carpeta = dir.path() + u'/';
    Trabajo340 t;
    std::mt19937 azar(2016);
    for (int i = 0; i < kEntradas340; ++i) {
        Entrada340 e;
        e.tipoIG = i % 2 ? QStringLiteral("I") : QStringLiteral("G");
        e.nif = QStringLiteral("B1234567X");
        e.fecha = e.fechaFactura = QDate(2016, 5, 1 + i % 30);
        e.porcentajeIva[0] = Importe::desdeEntero(21);
        const qint64 c = 500 + static_cast<qint64>(azar() % 400000);
        e.base[0] = Importe::desdeCentimos(c);
        e.cuota[0] = Importe::desdeCentimos(c * 21 / 100);
        AnadirEntrada340(t, e, nullptr);
    }
    GrabarTrabajo340(FicheroTrabajo340(carpeta, kCodigo340, QStringLiteral("2")), t);

    ImpresoCargado impreso;
    impreso.Reiniciar();
    int hueco = 0;
    for (int n : {0, 1, 2, 3, 4, 6, 7, 8, 45, 46}) {
        CampoImpreso campo;
        campo.TipoCampo = n == 8 ? u'n' : u'A';
        impreso.PonerCampo(1, hueco++, n, campo);
    }
    impreso.campo(1, 0).ValorAlfa = QStringLiteral("12345678Z");
    impreso.campo(1, 1).ValorAlfa = QStringLiteral("MUÑOZ GIL, ÁNGEL");
    impreso.campo(1, 45).ValorAlfa = QStringLiteral("2");
    impreso.campo(1, 46).ValorAlfa = QStringLiteral("T");
    impreso.TerminarCarga();
    RegistroMapa contribuyente;
    EntornoTelematico entorno;
    entorno.impreso = &impreso;
    entorno.contribuyente = &contribuyente;
    entorno.codigo = kCodigo340;
    entorno.carpetaTrabajo = carpeta;
    PeticionTelematica peticion;
    peticion.modelo = QStringLiteral("340");
    peticion.periodo = QStringLiteral("2");
    peticion.fichero = QStringLiteral("A1.340");
    peticion.directorio = carpeta + QStringLiteral("destino/");
    QDir().mkpath(peticion.directorio);
    for (auto _ : estado) {
        Dialogos::Guion guion;
        const ResultadoTelematico r = Omple340(peticion, entorno);
        if (!r.terminado) estado.SkipWithError("no se ha grabado");
    }
}

} // namespace

int main(int argc, char** argv) {
    return MainInstalacionBench(argc, argv, kCodigo340, [] {
        Libro340();
        benchmark::RegisterBenchmark("Modelo340/importacionDelTrimestre", Importar340)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark("Modelo340/ficheroDe100000Registros", Fichero340)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RunSpecifiedBenchmarks();
    });
}
