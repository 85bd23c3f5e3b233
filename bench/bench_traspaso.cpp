// The year transfer of 200 taxpayers, each with 5 activities, 300 clients and 20 capital goods
// last year. Goal: the whole transfer under 10 s. Each run carries every code again over what the
// run before left, as a second transfer of the year does.

#include "instalacion_bench.h"

#include "platform/db/espacio_trabajo.h"
#include "platform/text/importe.h"
#include "utilities/traspaso_contribuyente.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace {

// A non-numeric value in the variable gives 0 taxpayers.
const int kContribuyentes = qEnvironmentVariableIsSet("RUK_BENCH_CONTRIBUYENTES")
                                ? qEnvironmentVariableIntValue("RUK_BENCH_CONTRIBUYENTES")
                                : 200;

// T and the index padded to four digits: 7 gives T0007.
QString Codigo(int i) {
    return QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Last year's databases of the data directory, from the templates, filled.
void EjercicioAnteriorBench(const QString& anyo, const QString& datos) {
    // Each template of the 2016 folder, such as _GEN16.MDB, is copied to the data directory as
    // GEN15.MDB or RUK15.MDB; QFile::copy leaves an existing destination as it is.
    for (const char* nombre : {"GEN", "RUK"})
        QFile::copy(anyo + u'_' + QString::fromLatin1(nombre) + QStringLiteral("16.MDB"),
                    datos + QString::fromLatin1(nombre) + QStringLiteral("15.MDB"));
    // A workspace of its own, apart from Espacio(), so that last year's two files are filled and
    // closed without touching the databases the transfer uses.
    EspacioTrabajo espacio;
    BaseDatos gen = espacio.openDatabase(datos + QStringLiteral("GEN15.MDB"), false, false,
                                         ConectarConClave());
    BaseDatos ruk = espacio.openDatabase(datos + QStringLiteral("RUK15.MDB"), false, false,
                                         ConectarConClave());
    // One transaction over both files, so all rows are committed together at the end.
    espacio.beginTrans();
    // Each prepared insertion takes its values by the column's position in this list, so the
    // indexes passed to ponerTexto and the rest must follow the order given here.
    InsercionFilas contribuyentes = gen.prepararInsercion(
        QStringLiteral("Contribuyentes"),
        {QStringLiteral("Codigo"), QStringLiteral("Apl1"), QStringLiteral("Apellido1")});
    InsercionFilas directas = ruk.prepararInsercion(
        QStringLiteral("Actividades Directas"),
        {QStringLiteral("Codigo"), QStringLiteral("Epigrafe"), QStringLiteral("Descripcion"),
         QStringLiteral("CoeficienteGastos"), QStringLiteral("IngresoTrimestre1")});
    InsercionFilas modulos = ruk.prepararInsercion(
        QStringLiteral("Modulos Empresariales"),
        {QStringLiteral("Codigo"), QStringLiteral("Epigrafe"), QStringLiteral("Descripcion"),
         QStringLiteral("Unidad1")});
    InsercionFilas clientes = ruk.prepararInsercion(
        QStringLiteral("ClientesProveedores"),
        {QStringLiteral("Codigo"), QStringLiteral("Nif"), QStringLiteral("Nombre"),
         QStringLiteral("PorcentajeIva"), QStringLiteral("VolumenVentas")});
    InsercionFilas bienes = ruk.prepararInsercion(
        QStringLiteral("Bienes Inversion"),
        {QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
         QStringLiteral("TipoInmovilizado"), QStringLiteral("ValorCompra"),
         QStringLiteral("FechaUtilizacion"), QStringLiteral("TipoAmortizacion"),
         QStringLiteral("PorcentajeAmortizacion"), QStringLiteral("AmortizacionAnual")});
    // Each taxpayer gets one row in Contribuyentes, three direct activities (epigraphs 659, 660
    // and 661), two module activities, 300 clients and 20 capital goods; the three and two make
    // the five activities the run reports.
    for (int i = 0; i < kContribuyentes; ++i) {
        const QString codigo = Codigo(i);
        contribuyentes.ponerTexto(0, codigo);
        contribuyentes.ponerEntero(1, 1);
        contribuyentes.ponerTexto(2, QStringLiteral("CONTRIBUYENTE %1").arg(i));
        contribuyentes.insertar();
        for (int a = 0; a < 3; ++a) {
            directas.ponerTexto(0, codigo);
            directas.ponerTexto(1, QString::number(659 + a));
            directas.ponerTexto(2, QStringLiteral("Actividad %1").arg(a));
            directas.ponerImporte(3, Importe::desdeEntero(5));
            directas.ponerImporte(4, Importe::desdeEntero(1000 + a));
            directas.insertar();
        }
        // One module activity that stays and one that becomes a direct one.
        for (const char* epigrafe : {"7212", "4531"}) {
            modulos.ponerTexto(0, codigo);
            modulos.ponerTexto(1, QString::fromLatin1(epigrafe));
            modulos.ponerTexto(2, QStringLiteral("Módulos"));
            modulos.ponerImporte(3, Importe::desdeEntero(2));
            modulos.insertar();
        }
        for (int c = 0; c < 300; ++c) {
            clientes.ponerTexto(0, codigo);
            // NIF B and the client number padded to eight digits: 42 gives B00000042.
            clientes.ponerTexto(1, QStringLiteral("B%1").arg(c, 8, 10, QLatin1Char('0')));
            clientes.ponerTexto(2, QStringLiteral("Cliente número %1").arg(c));
            clientes.ponerImporte(3, Importe::desdeEntero(21));
            clientes.ponerImporte(4, Importe::desdeCentimos(100000 + c));
            clientes.insertar();
        }
        for (int b = 0; b < 20; ++b) {
            bienes.ponerTexto(0, codigo);
            bienes.ponerTexto(1, QStringLiteral("Bien %1").arg(b));
            bienes.ponerTexto(2,
                              QStringLiteral("25%-Elementos transportes e inmobilizado material"));
            bienes.ponerImporte(3, Importe::desdeEntero(1000 + 100 * b));
            // The year cycles 2013 to 2015 and the month 1 to 12: good 13 gives 1 February 2014.
            bienes.ponerFecha(4, QDate(2013 + b % 3, 1 + b % 12, 1));
            // Odd goods get M and even ones T.
            bienes.ponerTexto(5, b % 2 ? QStringLiteral("M") : QStringLiteral("T"));
            bienes.ponerImporte(6, Importe::desdeEntero(25));
            bienes.ponerImporte(7, Importe::desdeEntero(250 + 25 * b));
            bienes.insertar();
        }
    }
    // Closed after the commit so the files are complete before the transfer opens them as last
    // year's.
    espacio.commitTrans();
    espacio.close();
}

// Each run builds last year's view of the data directory again and carries every code with all its
// files at the same moment; the list of absent items is shared by all codes of one run. A code
// that is not transferred throws and stops the benchmark.
void Traspasar(benchmark::State& estado) {
    const QDateTime momento(QDate(2016, 2, 1), QTime(10, 0));
    for (auto _ : estado) {
        EjercicioAnterior anterior(PathDatos);
        QStringList ausentes;
        for (int i = 0; i < kContribuyentes; ++i)
            if (!TraspasarFicheros(Espacio(), DbGeneral, DbDatos, anterior, Codigo(i),
                                   FicherosTraspaso::Todos, momento, ausentes)
                     .traspasado)
                throw std::runtime_error("no se traspasó un código");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The installation must exist first: it supplies PathAplicacion, PathDatos and the open
    // databases that EjercicioAnteriorBench and the transfer use.
    InstalacionBench instalacion(QStringLiteral("A0"));
    // Last year's files are filled once, before timing; every run transfers from the same data.
    EjercicioAnteriorBench(PathAplicacion + QStringLiteral("2016/"), PathDatos);
    std::printf("%d contribuyentes: 5 actividades, 300 clientes y 20 bienes cada uno\n",
                kContribuyentes);
    benchmark::RegisterBenchmark("Traspaso/todosLosContribuyentes", Traspasar)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
