// The browse grid and the value search over a data database of 100,000 entries of one taxpayer
// (and 10,000 of another). Goals: the entry browse opens and shows its first row in 50 ms, a sort
// by a header click shows the re-sorted rows in 500 ms, and the value search reads the whole data
// database in under 2 s.

#include "maintenance/brw_mnt.h"
#include "maintenance/buscar_valor.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/sql/traductor_sql.h"
#include "platform/text/importe.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int kEntradas = 100000;
constexpr int kEntradasOtro = 10000;

// Every table of the data database, from the schema file next to the sources.
BaseDatos CrearDatos(EspacioTrabajo& espacio, const QString& ruta) {
    const QString esquema = QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                            QStringLiteral("/../data/schema/RUK16.sql");
    QFile fichero(esquema);
    if (!fichero.open(QIODevice::ReadOnly))
        throw std::runtime_error("no se encuentra el esquema");
    BaseDatos bd = espacio.createDatabase(ruta);
    for (const QString& s : SqlJet::DividirSentencias(QString::fromUtf8(fichero.readAll())))
        bd.execute(s);
    return bd;
}

void Entradas(EspacioTrabajo& espacio, BaseDatos& bd, const QString& codigo, int cuantas) {
    espacio.beginTrans();
    Recordset rs = bd.openRecordset(QStringLiteral("Movimientos"));
    const QDate enero(2016, 1, 1);
    for (int i = 0; i < cuantas; ++i) {
        rs.addNew();
        rs.setValue(QStringLiteral("Codigo"), codigo);
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), 1 + i % 3);
        rs.setValue(QStringLiteral("TipoIG"), i % 4 ? QStringLiteral("G") : QStringLiteral("I"));
        rs.setValue(QStringLiteral("Fecha"), enero.addDays((i * 7919) % 366));
        rs.setValue(QStringLiteral("NumConcepto"), 1 + i % 15);
        rs.setValue(QStringLiteral("Concepto"), QStringLiteral("Concepto %1").arg(i % 97));
        rs.setValue(QStringLiteral("NifClienteProveedor"),
                    QStringLiteral("%1X").arg((i * 31) % 99991, 8, 10, QChar(u'0')));
        rs.setValue(QStringLiteral("ImporteFactura"),
                    QVariant::fromValue(Importe::desdeCentimos(1000 + (i * 37) % 500000)));
        rs.setValue(QStringLiteral("ClaseMov"), QStringLiteral("+"));
        rs.setValue(QStringLiteral("NumeroFactura"), QString::number(i));
        rs.setValue(QStringLiteral("Comentario"), QStringLiteral("Factura de prueba %1").arg(i));
        rs.update();
    }
    rs.close();
    espacio.commitTrans();
}

struct Banco {
    QTemporaryDir dir;
    EspacioTrabajo espacio;
    BaseDatos datos;
    Banco() {
        datos = CrearDatos(espacio, dir.filePath(QStringLiteral("RUK16.MDB")));
        Entradas(espacio, datos, QStringLiteral("A1"), kEntradas);
        Entradas(espacio, datos, QStringLiteral("B2"), kEntradasOtro);
    }
};
Banco* banco = nullptr;

const QString kOrigen = QStringLiteral(
    "Select Contador,Fecha,TipoIG,Concepto,NifClienteProveedor,ImporteFactura,Comentario from "
    "[Movimientos] where Codigo=? order by Fecha;");

const QList<ColumnaBrw> kColumnas = {
    {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 1100, Qt::AlignHCenter,
     QStringLiteral("dd-mm-yyyy")},
    {QStringLiteral("TipoIG"), QStringLiteral("I/G"), 400, Qt::AlignHCenter, {}},
    {QStringLiteral("Concepto"), QStringLiteral("Concepto"), 1500, Qt::AlignLeft, {}},
    {QStringLiteral("NifClienteProveedor"), QStringLiteral("NIF"), 1200, Qt::AlignLeft, {}},
    {QStringLiteral("ImporteFactura"), QStringLiteral("Importe"), 1300, Qt::AlignRight,
     QStringLiteral("#,##0.00")},
    {QStringLiteral("Comentario"), QStringLiteral("Comentario"), 3000, Qt::AlignLeft, {}}};

std::unique_ptr<BrwMnt> Abrir() {
    auto v = std::make_unique<BrwMnt>();
    v->ponerNombre(QStringLiteral("BrwMovimi"));
    v->ponerColumnas(kColumnas);
    v->ponerOrigen(banco->datos, kOrigen, {QStringLiteral("A1")});
    v->dimensionar();
    v->situar(0);
    v->show();
    // The grid paints its rows.
    QApplication::processEvents();
    return v;
}

void AbrirBrwEntradas(benchmark::State& estado) {
    for (auto _ : estado) {
        auto v = Abrir();
        if (v->modelo().rowCount() != kEntradas || v->modelo().texto(0, 0).isEmpty())
            estado.SkipWithError("el browse no muestra las entradas");
        v->close();
    }
}

void OrdenarPorCabecera(benchmark::State& estado) {
    auto v = Abrir();
    int columna = 2;
    for (auto _ : estado) {
        v->ordenarPor(columna);
        QApplication::processEvents();
        benchmark::DoNotOptimize(v->modelo().texto(0, columna));
        columna = columna == 2 ? 4 : 2;
    }
    v->close();
}

void BuscarUnValor(benchmark::State& estado) {
    for (auto _ : estado) {
        QStringList lineas;
        BuscarValor(banco->datos, QStringLiteral("FACTURA DE PRUEBA 99999|"), lineas);
        if (lineas.size() != 1)
            estado.SkipWithError("la búsqueda no encuentra la entrada");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Banco b;
    banco = &b;
    benchmark::RegisterBenchmark("BrwEntradas/abrir", AbrirBrwEntradas)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BrwEntradas/ordenarPorCabecera", OrdenarPorCabecera)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("BuscarValor/100000entradas", BuscarUnValor)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
