// The official books over a 100,000-entry book. Goals: the VAT register's work table (entries
// read, rows worked out, written) in under 1 s; a 10,000-entry register to PDF in under 3 s; the
// 100,000-entry book to PDF in under 30 s, a 10,000-entry register laid out and exported to xlsx in
// under 2 s (and to text), its progress heard at least once a second and a Cancel obeyed within
// 1 s; the preview's first page in under 2 s; the VAT summary and the direct-estimation yield
// statement of the 100,000 entries each in under 500 ms.

#include "libro_bench.h"

#include "core/bases_datos.h"
#include "listings/libro_iva.h"
#include "listings/libro_registro.h"
#include "listings/listado_act_directa.h"
#include "listings/listado_resumen_iva.h"
#include "listings/resumen_iva.h"
#include "listings/resumenes_actividad.h"
#include "platform/report/exportar_informe.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/maquetacion.h"
#include "platform/report/salida_informe.h"
#include "platform/db/constantes_dao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kCodigo = QStringLiteral("A1");
constexpr int kLibro = 100000;    // activity 1
constexpr int kRegistro = 10000;  // activity 2
QString gCarpeta;

// Issued invoices of the activity over the year, one in five with a second VAT line and one in
// twenty under the cash criterion, their clients among 500.
void Facturas(int actividad, int cuantas) {
    Espacio().beginTrans();
    const QDate enero(2016, 1, 1);
    LlenarLibroBench(cuantas, [&](Recordset& rs, int i) {
        const Importe base = Importe::desdeCentimos(1000 + (i * 37) % 500000);
        const Importe cuota = base * Importe::desdeCentimos(21);
        rs.setValue(QStringLiteral("Codigo"), kCodigo);
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), actividad);
        rs.setValue(QStringLiteral("TipoIG"), QStringLiteral("I"));
        rs.setValue(QStringLiteral("RegimenIva"), QStringLiteral("G"));
        rs.setValue(QStringLiteral("Fecha"), enero.addDays(i * 366 / cuantas));
        rs.setValue(QStringLiteral("FechaFactura"), enero.addDays(i * 366 / cuantas));
        rs.setValue(QStringLiteral("NumConcepto"), 1 + i % 13);
        rs.setValue(QStringLiteral("SerieFactura"), QStringLiteral("A"));
        rs.setValue(QStringLiteral("NumeroFactura"), QString::number(i + 1));
        rs.setValue(QStringLiteral("NifClienteProveedor"),
                    QStringLiteral("B%1").arg(i % 500, 8, 10, QLatin1Char('0')));
        rs.setValue(QStringLiteral("ImporteFactura"), QVariant::fromValue(base + cuota));
        rs.setValue(QStringLiteral("ClaseMov"), QStringLiteral("+"));
        rs.setValue(QStringLiteral("BaseImponible1"), QVariant::fromValue(base));
        rs.setValue(QStringLiteral("PorcentajeIva1"), QVariant::fromValue(Importe::desdeEntero(21)));
        rs.setValue(QStringLiteral("CuotaIva1"), QVariant::fromValue(cuota));
        rs.setValue(QStringLiteral("IvaDeducible1"), QStringLiteral("Sí"));
        rs.setValue(QStringLiteral("IRPF1"), QStringLiteral("Sí"));
        if (i % 5 == 0) {
            rs.setValue(QStringLiteral("BaseImponible2"), QVariant::fromValue(Importe::desdeEntero(10)));
            rs.setValue(QStringLiteral("PorcentajeIva2"), QVariant::fromValue(Importe::desdeEntero(10)));
            rs.setValue(QStringLiteral("CuotaIva2"), QVariant::fromValue(Importe::desdeEntero(1)));
            rs.setValue(QStringLiteral("IvaDeducible2"), QStringLiteral("Sí"));
        }
        if (i % 20 == 0) {
            rs.setValue(QStringLiteral("ClaveCriterioCaja"), QStringLiteral("Z"));
            rs.setValue(QStringLiteral("FechaCobroCriterioCaja"), enero.addDays(i * 366 / cuantas + 30));
            rs.setValue(QStringLiteral("ImporteCriterioCaja"), QVariant::fromValue(base + cuota));
            rs.setValue(QStringLiteral("MedioCriterioCaja"), QStringLiteral("C"));
        }
    });
    for (int c = 0; c < 500; ++c)
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre) VALUES (?, ?, ?)"),
                        {kCodigo, QStringLiteral("B%1").arg(c, 8, 10, QLatin1Char('0')),
                         QStringLiteral("Cliente número %1, S.L.").arg(c)});
    Espacio().commitTrans();
}

LimitesLibro Limites(int actividad) {
    LimitesLibro l;
    l.codigo = kCodigo;
    l.tipoActividad = QStringLiteral("D");
    l.actividad = actividad;
    l.desde = QDate(2016, 1, 1);
    l.hasta = QDate(2016, 12, 31);
    return l;
}

// The work table's rows of the activity's register, as the listing writes them; answers the Id.
QString TablaIva(int actividad) {
    const std::vector<FilaLibro> filas =
        FilasLibroIva(LeerMovimientosLibro(DbDatos, Limites(actividad),
                                           {QStringLiteral("I"), QString(), false}),
                      ClientesLibro::Leer(DbDatos, kCodigo), true);
    if (!CrearLibroRegistro()) throw std::runtime_error("no se crea la tabla");
    const QString id = NuevoIdLibro();
    GrabarFilasLibro(DbTemporal, id, filas);
    return id;
}

Informes::Maquetacion Maquetar(const QString& id, const Informes::AlProgresar& progreso = {}) {
    CabeceraLibro cabecera;
    cabecera.titulo = TituloLibroIva(true);
    cabecera.nif = QStringLiteral("12345678Z");
    cabecera.nombre = QStringLiteral("Contribuyente de prueba");
    cabecera.actividad = QStringLiteral("659.4 - Librería");
    Informes::FilasRecordset fuente(DbTemporal.openRecordset(ConsultaFilasLibro(ColumnasLibroIva()), {id},
                                                             TipoRecordset::Snapshot));
    return Informes::Maquetar(InformeLibroIva(cabecera, true), fuente, progreso);
}

void TablaDelLibroIva(benchmark::State& estado) {
    for (auto _ : estado)
        benchmark::DoNotOptimize(TablaIva(1));
}

// The VAT summary of the 100,000-entry activity: its entries read, the blocks worked out, the
// report's rows made and laid out.
void ResumenIvaDelLibro(benchmark::State& estado) {
    CabeceraResumen cabecera;
    cabecera.titulo = QStringLiteral("Resumen de I.V.A.");
    for (auto _ : estado) {
        const ResumenIva r = CalcularResumenIva(LeerMovimientosActividad(DbDatos, kCodigo, 1));
        Informes::FilasLista fuente(CamposResumenIva(), ValoresResumenIva(r));
        benchmark::DoNotOptimize(Informes::Maquetar(InformeResumenIva(cabecera), fuente));
    }
}

// The yield statement of the 100,000-entry activity: its entries read, the rows worked out and
// laid out.
void ResumenActDirectaDelLibro(benchmark::State& estado) {
    CabeceraResumen cabecera;
    cabecera.titulo = QStringLiteral("Rendimiento Actividad Directa");
    DatosActDirecta datos;
    datos.coeficienteGastos = Importe::desdeEntero(5);
    for (auto _ : estado) {
        const std::vector<FilaActDirecta> filas =
            FilasActDirecta(LeerMovimientosActividad(DbDatos, kCodigo, 1), datos);
        Informes::FilasLista fuente(CamposActDirecta(), ValoresActDirecta(filas));
        benchmark::DoNotOptimize(Informes::Maquetar(InformeActDirecta(cabecera), fuente));
    }
}

void RegistroEnPdf(benchmark::State& estado) {
    const QString id = TablaIva(2);
    const QString ruta = gCarpeta + QStringLiteral("/registro.pdf");
    for (auto _ : estado) {
        const Informes::Maquetacion m = Maquetar(id);
        Informes::GuardarPdf(m, ruta);
        estado.counters["paginas"] = m.paginas();
    }
}

// The register laid out from the work table and saved from the preview as a spreadsheet or a text.
void RegistroExportado(benchmark::State& estado, Informes::FormatoExportacion formato) {
    const QString id = TablaIva(2);
    const bool xlsx = formato == Informes::FormatoExportacion::Xlsx;
    const QString ruta = gCarpeta + (xlsx ? QStringLiteral("/registro.xlsx") : QStringLiteral("/registro.txt"));
    for (auto _ : estado) {
        const Informes::Maquetacion m = Maquetar(id);
        if (xlsx)
            Informes::GuardarXlsx(m, ruta);
        else
            Informes::GuardarTexto(m, ruta);
        estado.counters["paginas"] = m.paginas();
    }
    estado.counters["bytes"] = double(QFile(ruta).size());
}

// The whole book, the longest wait between two calls of the progress counted.
void LibroEnPdf(benchmark::State& estado) {
    const QString id = TablaIva(1);
    const QString ruta = gCarpeta + QStringLiteral("/libro.pdf");
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        qint64 anterior = 0;
        qint64 mayor = 0;
        int avisos = 0;
        const Informes::AlProgresar progreso = [&](const Informes::Progreso&) {
            const qint64 ahora = reloj.elapsed();
            mayor = std::max(mayor, ahora - anterior);
            anterior = ahora;
            ++avisos;
            return true;
        };
        const Informes::Maquetacion m = Maquetar(id, progreso);
        Informes::GuardarPdf(m, ruta, progreso);
        estado.counters["paginas"] = m.paginas();
        estado.counters["avisos"] = avisos;
        estado.counters["esperaMaximaMs"] = double(mayor);
    }
}

// Cancel asked five seconds into the book's PDF: how long until it stops, and no file left.
void CancelarLibro(benchmark::State& estado) {
    const QString id = TablaIva(1);
    const QString ruta = gCarpeta + QStringLiteral("/cancelado.pdf");
    const Informes::Maquetacion m = Maquetar(id);
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        qint64 pedido = -1;
        try {
            Informes::GuardarPdf(m, ruta, [&](const Informes::Progreso&) {
                if (pedido < 0 && reloj.elapsed() >= 5000) pedido = reloj.elapsed();
                return pedido < 0;
            });
        } catch (const ErrorSistema&) {
        }
        estado.counters["msHastaParar"] = double(reloj.elapsed() - pedido);
        if (QFile::exists(ruta)) estado.SkipWithError("queda un fichero");
    }
}

// The preview's first page: the book laid out from the work table and its first page drawn.
void PrimeraPagina(benchmark::State& estado) {
    const QString id = TablaIva(1);
    for (auto _ : estado) {
        const Informes::Maquetacion m = Maquetar(id);
        benchmark::DoNotOptimize(Informes::ImagenPagina(m, 0, 96));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    gCarpeta = dir.path();
    CrearLibroBench(dir.filePath(QStringLiteral("RUK16.MDB")));
    DbTemporal = Espacio().createDatabase(dir.filePath(QStringLiteral("VUBTemp.MDB")));
    Facturas(1, kLibro);
    Facturas(2, kRegistro);
    benchmark::RegisterBenchmark("Libros/tablaIva100000", TablaDelLibroIva)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Libros/resumenIva100000", ResumenIvaDelLibro)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("Libros/resumenActDirecta100000", ResumenActDirectaDelLibro)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("Libros/registro10000EnPdf", RegistroEnPdf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::RegisterBenchmark("Libros/registro10000EnXlsx", RegistroExportado,
                                 Informes::FormatoExportacion::Xlsx)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Libros/registro10000EnTexto", RegistroExportado,
                                 Informes::FormatoExportacion::Texto)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Libros/libro100000EnPdf", LibroEnPdf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Libros/cancelarLibro100000", CancelarLibro)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Libros/primeraPagina100000", PrimeraPagina)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DbTemporal.close();
    DbDatos.close();
    return 0;
}
