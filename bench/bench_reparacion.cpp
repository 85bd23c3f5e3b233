// The repair of a data database with 100,000 entries. Goals: the check and compaction of a sound
// file under 3 s; the salvage of the file with one damaged page of entries under 10 s. Each run
// repairs a fresh copy in place, the original kept aside, as the repair window does.

#include "libro_bench.h"

#include "platform/text/importe.h"
#include "utilities/reparacion.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

namespace {

// RUK_BENCH_ENTRADAS gives another size, for a quick look.
const int kEntradasRep = qEnvironmentVariableIsSet("RUK_BENCH_ENTRADAS")
                             ? qEnvironmentVariableIntValue("RUK_BENCH_ENTRADAS")
                             : 100000;

// Fills the book with kEntradasRep entries in one transaction, spread over 50 codes (A0 to A49),
// activities 1 to 4, 2,000 NIFs and amounts from 1000 cents upward; every fourth row is "I", the
// rest "G". For example, i = 5 gives code A5, activity 2, type G, NIF B6 and 1000 + 185 = 1185
// cents.
void LibroRep() {
    const QDate enero(2016, 1, 1);
    Espacio().beginTrans();
    LlenarLibroBench(kEntradasRep, [&](Recordset& rs, int i) {
        rs.setValue(QStringLiteral("Codigo"), QStringLiteral("A%1").arg(i % 50));
        rs.setValue(QStringLiteral("TipoActividad"), QStringLiteral("D"));
        rs.setValue(QStringLiteral("NumeroActividad"), 1 + i % 4);
        rs.setValue(QStringLiteral("TipoIG"), i % 4 ? QStringLiteral("G") : QStringLiteral("I"));
        // Dates are day offsets into 2016 taken modulo 366, the length of that leap year: i = 5
        // gives 39595 % 366 = 67.
        rs.setValue(QStringLiteral("Fecha"), enero.addDays((i * 7919) % 366));
        rs.setValue(QStringLiteral("FechaFactura"), enero.addDays((i * 104729) % 366));
        rs.setValue(QStringLiteral("NifClienteProveedor"), QStringLiteral("B%1").arg(1 + i % 2000));
        rs.setValue(QStringLiteral("Comentario"), QStringLiteral("Factura de compra número %1").arg(i));
        rs.setValue(QStringLiteral("ImporteFactura"),
                    QVariant::fromValue(Importe::desdeCentimos(1000 + (i * 37) % 500000)));
    });
    Espacio().commitTrans();
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no se lee el libro");
    return f.readAll();
}

// Truncates first, so a damaged copy left by an earlier run is fully replaced; throws if the file
// can't be opened or fewer bytes than given are written.
void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("no se escribe el libro");
}

// A leaf page of the entries in the middle of the file, found through SQLite's page statistics.
int PaginaDeMovimientos(const QString& ruta) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    // The dbstat virtual table lists each page of each table; ordering leaf pages by path keeps
    // them in tree order, so the middle one lies among the entries rather than at an edge.
    sqlite3_prepare_v2(db,
                       "SELECT pageno FROM dbstat WHERE name = 'Movimientos' AND pagetype = 'leaf' "
                       "ORDER BY path",
                       -1, &st, nullptr);
    QList<int> paginas;
    while (sqlite3_step(st) == SQLITE_ROW)
        paginas.append(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (paginas.isEmpty())
        throw std::runtime_error("no hay páginas de movimientos");
    // The middle of the list: with 9 leaf pages it takes index 4.
    return paginas[paginas.size() / 2];
}

// Shared by pointer between both benchmarks; it lives in main, so it outlives
// RunSpecifiedBenchmarks.
struct Libro {
    QString ruta;
    QString datos;
    QByteArray sano;
    QByteArray danado;
};

// Only the repair itself is timed: deleting the Seguridad folder under the data directory and
// writing the sound or damaged image back happen with the clock paused, so each run repairs a
// fresh copy.
void Reparar(benchmark::State& estado, const Libro* libro, bool danado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        QDir(libro->datos + QStringLiteral("Seguridad")).removeRecursively();
        Escribir(libro->ruta, danado ? libro->danado : libro->sano);
        estado.ResumeTiming();
        const Reparacion::ResultadoReparacion r =
            Reparacion::RepararCompactar(libro->ruta, QString(), libro->datos);
        // The sound file must not come out as salvaged and the damaged one must; any other outcome
        // throws.
        if ((r.informe.estado == InformeReparacion::Estado::Salvada) != danado)
            throw std::runtime_error("reparación inesperada");
        benchmark::DoNotOptimize(r);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    qputenv("VUB_WINDIR", dir.path().toLocal8Bit());
    Libro libro;
    libro.datos = dir.path() + u'/';
    libro.ruta = libro.datos + QStringLiteral("RUK16.MDB");
    CrearLibroBench(libro.ruta);
    LibroRep();
    // Both databases are closed so the file on disk is complete before its bytes are read and
    // before SQLite reopens it read-only.
    DbDatos.close();
    Espacio().close();
    libro.sano = Leer(libro.ruta);
    const int pagina = PaginaDeMovimientos(libro.ruta);
    // Bytes 16 and 17 of an SQLite header hold the page size, big-endian: 0x10 0x00 gives 4096.
    const int tamano = (static_cast<uchar>(libro.sano[16]) << 8) | static_cast<uchar>(libro.sano[17]);
    libro.danado = libro.sano;
    // SQLite numbers pages from 1, so page p starts at (p - 1) * size: page 40 of 4096 bytes is
    // overwritten with 4096 bytes of 0xFF from offset 159744.
    libro.danado.replace(static_cast<qsizetype>(pagina - 1) * tamano, tamano, QByteArray(tamano, '\xff'));
    std::printf("libro de %d entradas, %lld bytes\n", kEntradasRep,
                static_cast<long long>(libro.sano.size()));

    // Both runs get the same Libro; the bool chooses the sound or the damaged image.
    benchmark::RegisterBenchmark("Reparacion/comprobarYCompactar", Reparar, &libro, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Reparacion/salvarUnaPaginaDanada", Reparar, &libro, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
