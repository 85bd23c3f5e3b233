// The entry book of one activity with 100,000 entries. Goals: saving one entry (validation, VAT
// computation, duplicate check and insert) in under 2 ms, and opening the activity's entries at a
// given day (the grid's query and first rows, the list from that day, the chosen entry loaded
// into the fields) in under 50 ms.

#include "libro_bench.h"

#include "core/bases_datos.h"
#include "core/rutinas_tablas.h"
#include "entries/calcula_iva.h"
#include "entries/libro_movimientos.h"
#include "entries/validar_movimiento.h"
#include "platform/db/sql/traductor_sql.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int kEntradas = 100000;
const QString kCodigo = QStringLiteral("A1");
// The supplier of the entries saved, on file: each save writes its name into its record.
const QString kNifProveedor = QStringLiteral("B12345678");

void Entradas(int cuantas) {
    Espacio().beginTrans();
    Recordset rs = DbDatos.openRecordset(QStringLiteral("Movimientos"));
    const QDate enero(2016, 1, 1);
    for (int i = 0; i < cuantas; ++i) {
        rs.addNew();
        rs.setValue(QStringLiteral("Codigo"), kCodigo);
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), 1);
        rs.setValue(QStringLiteral("TipoIG"), i % 4 ? QStringLiteral("G") : QStringLiteral("I"));
        rs.setValue(QStringLiteral("Fecha"), enero.addDays((i * 7919) % 366));
        rs.setValue(QStringLiteral("FechaFactura"), enero.addDays((i * 7919) % 366));
        rs.setValue(QStringLiteral("NumConcepto"), 1 + i % 13);
        rs.setValue(QStringLiteral("Concepto"), QStringLiteral("Concepto %1").arg(i % 97));
        rs.setValue(QStringLiteral("ImporteFactura"),
                    QVariant::fromValue(Importe::desdeCentimos(1000 + (i * 37) % 500000)));
        rs.setValue(QStringLiteral("ClaseMov"), QStringLiteral("+"));
        rs.setValue(QStringLiteral("NumeroFactura"), QString::number(i));
        rs.setValue(QStringLiteral("Comentario"), QStringLiteral("Factura de prueba %1").arg(i));
        rs.update();
    }
    rs.close();
    Espacio().commitTrans();
}

CamposMov Entrada(int n) {
    CamposMov c;
    c[0] = kCodigo;
    c[2] = QStringLiteral("Directa");
    c[4] = QStringLiteral("Gasto");
    c[5] = QStringLiteral("General");
    c[6] = QStringLiteral("15/03");
    c[7] = QStringLiteral("2");
    c[8] = QStringLiteral("Compras");
    c[9] = kNifProveedor;
    c[10] = QStringLiteral("Proveedor de prueba");
    // Totals with an exact base at 21 %.
    c[20] = TextoImporte(Importe::desdeCentimos(121 * (100 + n % 1000)));
    c[22] = QStringLiteral("Resto Movimientos");
    c[23] = QStringLiteral("15/03");
    c[25] = QString::number(n);
    c[28] = QStringLiteral("21,00");
    c[33] = c[34] = c[35] = QStringLiteral("Sí");
    c[53] = QStringLiteral("0");
    c[54] = QStringLiteral("No");
    return c;
}

// Validation, VAT computation, the duplicate check and the insert of one entry, as the entry
// window saves a new one: the entry's row, its client's and the table's counter, in the one
// data file, committed.
void GrabarUnaEntrada(benchmark::State& estado) {
    int n = 0;
    for (auto _ : estado) {
        CamposMov c = Entrada(++n);
        QString marca = kTotalCalculado;
        CalculaIva(c, marca, 20);
        const ValidacionMovimiento v = ValidarValoresMov(c);
        if (!v.correcta() || !v.cuadra())
            estado.SkipWithError("la entrada no valida");
        ExisteDuplicadoMov(DbDatos, kCodigo, QStringLiteral("D"), 1, QDate(2016, 3, 15),
                           ImporteDe(c[20]));
        benchmark::DoNotOptimize(GrabarMovimiento(DbDatos, c, 1, std::nullopt, Datos340()));
    }
}

// Enter on the day: the grid from that day (its count and first page), the list from that day,
// the chosen entry's place in it and the entry read into the fields.
void AbrirDesdeUnDia(benchmark::State& estado) {
    const QDate dia(2016, 6, 1);
    for (auto _ : estado) {
        const ConsultaMov consulta = ConsultaRejillaMov(kCodigo, QStringLiteral("D"), 1, dia, false);
        if (DbDatos.contarFilas(consulta.sql, consulta.parametros) == 0)
            estado.SkipWithError("no hay entradas desde el día");
        const auto pagina = DbDatos.leerFilas(consulta.sql, consulta.parametros, 0, 30);
        const qint64 elegida = pagina.first().value(3).toLongLong();
        const ListaMovimientos lista(DbDatos, kCodigo, QStringLiteral("D"), 1, dia);
        benchmark::DoNotOptimize(lista.contar());
        if (lista.posicionDe(elegida) != 0)
            estado.SkipWithError("la entrada elegida no es la primera");
        const auto fila = LeerMovimiento(DbDatos, kCodigo, elegida);
        benchmark::DoNotOptimize(CamposDeFila(*fila));
    }
}

// F7: the next entry found and read into the fields.
void Siguiente(benchmark::State& estado) {
    const ListaMovimientos lista(DbDatos, kCodigo, QStringLiteral("D"), 1, std::nullopt);
    const qint64 actual = *lista.primero();
    for (auto _ : estado) {
        const auto c = lista.siguiente(actual);
        benchmark::DoNotOptimize(CamposDeFila(*LeerMovimiento(DbDatos, kCodigo, *c)));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    CrearLibroBench(dir.filePath(QStringLiteral("RUK16.MDB")));
    Entradas(kEntradas);
    AltaCliPro(DbDatos, kCodigo, kNifProveedor, QStringLiteral("No"));
    benchmark::RegisterBenchmark("Movimientos/abrirDesdeUnDia", AbrirDesdeUnDia)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("Movimientos/siguiente", Siguiente)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("Movimientos/grabarUno", GrabarUnaEntrada)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(500);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DbDatos.close();
    return 0;
}
