// The database layer against plain SQLite C calls on the same 100,000 entries: the same schema
// (the layer's own tables, read back from its file), the same collation and the same statements.
// Each case runs once through the layer ("capa") and once through SQLite ("sqlite"); at the end
// the program prints the ratio capa/sqlite for each. The goal is at most 1.5.

#include "platform/db/espacio_trabajo.h"
#include "platform/db/sql/traductor_sql.h"
#include "platform/text/importe.h"

#include <QDate>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kFilas = 100000;
constexpr int kContribuyentes = 400;

struct Movimiento {
    QString codigo;
    int contador;
    QDate fecha;
    QString tipoActividad;
    int numeroActividad;
    QString concepto;
    QString descripcion;
    Importe base, cuota, importe;
};

const char* const kDdl[] = {
    "CREATE TABLE Movimientos (Codigo TEXT(9), Contador COUNTER, Fecha DATETIME, "
    "TipoActividad TEXT(1), NumeroActividad LONG, Concepto TEXT(20), Descripcion TEXT(50), "
    "Base CURRENCY, Cuota CURRENCY, Importe CURRENCY)",
    "CREATE INDEX Principal ON Movimientos (Codigo, Contador) WITH PRIMARY",
};
const char* const kColumnas[] = {"Codigo",      "Contador",  "Fecha", "TipoActividad",
                                 "NumeroActividad", "Concepto", "Descripcion", "Base",
                                 "Cuota",       "Importe"};

// A year of entries of many taxpayers, in the order they were booked.
std::vector<Movimiento> Movimientos() {
    std::vector<Movimiento> r;
    r.reserve(kFilas);
    QRandomGenerator azar(2016);
    for (int i = 0; i < kFilas; ++i) {
        Movimiento m;
        m.codigo = QStringLiteral("%1").arg(azar.bounded(kContribuyentes) * 37 + 1000, 9, 10,
                                            QLatin1Char('0'));
        m.contador = i + 1;
        m.fecha = QDate(2016, 1, 1).addDays(i * 366 / kFilas);
        m.tipoActividad = QStringLiteral("DEA").mid(i % 3, 1);
        m.numeroActividad = 1 + i % 4;
        m.concepto = QStringLiteral("Concepto %1").arg(azar.bounded(60));
        m.descripcion = QStringLiteral("Factura %1 de proveedor habitual").arg(i);
        m.base = Importe::desdeCentimos(azar.bounded(1, 500000));
        m.cuota = Importe::desdeDiezmilesimas(m.base.diezmilesimas() * 21 / 100);
        m.importe = m.base + m.cuota;
        r.push_back(m);
    }
    return r;
}

void Exigir(bool condicion, const char* que) {
    if (!condicion)
        throw std::runtime_error(que);
}

// The program's date text in storage, as the layer writes it.
void FechaIso(const QDate& f, char* p) {
    std::snprintf(p, 11, "%04d-%02d-%02d", f.year(), f.month(), f.day());
}

QDate LeerFechaIso(const unsigned char* p) {
    auto n = [&](int desde, int cifras) {
        int v = 0;
        for (int i = 0; i < cifras; ++i)
            v = v * 10 + (p[desde + i] - '0');
        return v;
    };
    return QDate(n(0, 4), n(5, 2), n(8, 2));
}

QString Texto(sqlite3_stmt* st, int col) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                             sqlite3_column_bytes(st, col));
}

// What a program reads of each entry, the same on both sides.
struct Lectura {
    int64_t suma = 0;
    qsizetype letras = 0;
    void anotar(const QString& codigo, int contador, const QDate& fecha, Importe importe,
                const QString& descripcion) {
        suma += importe.diezmilesimas() + contador + fecha.day();
        letras += codigo.size() + descripcion.size();
    }
};

class Banco {
public:
    Banco() {
        Exigir(dir_.isValid(), "directorio");
        qputenv("VUB_WINDIR", dir_.path().toLocal8Bit());
        espacio_.setEsperaBloqueo(5000);
        filas_ = Movimientos();
        capaLectura_ = Capa(QStringLiteral("LECTURA.MDB"));
        Rellenar(capaLectura_);
        sqliteLectura_ = Sqlite(QStringLiteral("LECTURA.MDB"), QStringLiteral("lectura.db"));
        capaInsercion_ = Capa(QStringLiteral("INSERCION.MDB"));
        sqliteInsercion_ = Sqlite(QStringLiteral("INSERCION.MDB"), QStringLiteral("insercion.db"));
        // The plain side reads the same rows.
        sqlite3_exec(sqliteLectura_, "BEGIN", nullptr, nullptr, nullptr);
        InsertarSqlite(sqliteLectura_);
        sqlite3_exec(sqliteLectura_, "COMMIT", nullptr, nullptr, nullptr);
        for (int i = 0; i < kFilas; ++i) {
            const Movimiento& m = filas_[static_cast<size_t>(azar_.bounded(kFilas))];
            claves_.push_back({m.codigo, m.contador});
        }
        // The statement the layer runs for the query, with the table where it lies in the
        // plain file.
        SqlJet::Opciones opciones;
        opciones.anadirRowid = true;
        consultaPlana_ = SqlJet::Traducir(kConsulta, CatalogoPlano(capaLectura_.catalogo()), opciones)
                             .sql.toUtf8();
    }
    ~Banco() {
        espacio_.close();
        sqlite3_close(sqliteLectura_);
        sqlite3_close(sqliteInsercion_);
    }

    // Bulk insert in one transaction.
    void InsertarCapa() {
        espacio_.beginTrans();
        Recordset rs = capaInsercion_.openRecordset(QStringLiteral("Movimientos"));
        QList<int> c;
        for (const char* nombre : kColumnas)
            c.append(rs.fieldIndex(QString::fromLatin1(nombre)));
        for (const Movimiento& m : filas_) {
            rs.addNew();
            rs.setValue(QStringLiteral("Codigo"), m.codigo);
            rs.setValue(QStringLiteral("Contador"), m.contador);
            rs.setValue(QStringLiteral("Fecha"), m.fecha);
            rs.setValue(QStringLiteral("TipoActividad"), m.tipoActividad);
            rs.setValue(QStringLiteral("NumeroActividad"), m.numeroActividad);
            rs.setValue(QStringLiteral("Concepto"), m.concepto);
            rs.setValue(QStringLiteral("Descripcion"), m.descripcion);
            rs.setValue(QStringLiteral("Base"), QVariant::fromValue(m.base));
            rs.setValue(QStringLiteral("Cuota"), QVariant::fromValue(m.cuota));
            rs.setValue(QStringLiteral("Importe"), QVariant::fromValue(m.importe));
            rs.update();
        }
        rs.close();
        espacio_.commitTrans();
    }
    void InsertarPlano() {
        sqlite3_exec(sqliteInsercion_, "BEGIN", nullptr, nullptr, nullptr);
        InsertarSqlite(sqliteInsercion_);
        Exigir(sqlite3_exec(sqliteInsercion_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK,
               "commit");
    }
    void VaciarInsercion() {
        capaInsercion_.execute(QStringLiteral("DELETE * FROM Movimientos"));
        sqlite3_exec(sqliteInsercion_, "DELETE FROM Movimientos", nullptr, nullptr, nullptr);
    }

    // Every entry in the order of the index "Principal".
    Lectura RecorrerCapa() {
        Lectura l;
        Recordset rs = capaLectura_.openRecordset(QStringLiteral("Movimientos"));
        while (!rs.eof()) {
            LeerCapa(rs, l);
            rs.moveNext();
        }
        Exigir(l.suma != 0, "recorrido");
        return l;
    }
    Lectura RecorrerPlano() {
        Lectura l;
        sqlite3_stmt* st = Preparar(sqliteLectura_, Seleccion() + " ORDER BY Codigo,Contador,rowid");
        while (sqlite3_step(st) == SQLITE_ROW)
            LeerPlano(st, l);
        sqlite3_finalize(st);
        return l;
    }

    // One seek per entry, on the full key of "Principal".
    Lectura BuscarCapa() {
        Lectura l;
        Recordset rs = capaLectura_.openRecordset(QStringLiteral("Movimientos"));
        for (const auto& [codigo, contador] : claves_) {
            rs.seek(QStringLiteral("="), {codigo, contador});
            l.suma += rs.value(QStringLiteral("Importe")).value<Importe>().diezmilesimas();
        }
        return l;
    }
    Lectura BuscarPlano() {
        Lectura l;
        sqlite3_stmt* st =
            Preparar(sqliteLectura_, Seleccion() + " WHERE Codigo=?1 AND Contador=?2 ORDER BY "
                                                   "Codigo,Contador,rowid LIMIT ?3");
        for (const auto& [codigo, contador] : claves_) {
            sqlite3_bind_text16(st, 1, codigo.utf16(), static_cast<int>(codigo.size() * 2),
                                SQLITE_STATIC);
            sqlite3_bind_int(st, 2, contador);
            sqlite3_bind_int(st, 3, 1);
            if (sqlite3_step(st) == SQLITE_ROW)
                l.suma += Importe::desdeDiezmilesimas(sqlite3_column_int64(st, 9)).diezmilesimas();
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        return l;
    }

    // The entries of the first quarter through SQL.
    Lectura ConsultarCapa() {
        Lectura l;
        Recordset rs = capaLectura_.openRecordset(kConsulta, {QDate(2016, 1, 1), QDate(2016, 4, 1)});
        while (!rs.eof()) {
            LeerCapa(rs, l);
            rs.moveNext();
        }
        return l;
    }
    Lectura ConsultarPlano() {
        Lectura l;
        sqlite3_stmt* st = Preparar(sqliteLectura_, consultaPlana_);
        char desde[11], hasta[11];
        FechaIso(QDate(2016, 1, 1), desde);
        FechaIso(QDate(2016, 4, 1), hasta);
        sqlite3_bind_text(st, 1, desde, 10, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, hasta, 10, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            LeerPlano(st, l);
        sqlite3_finalize(st);
        return l;
    }

private:
    const QString kConsulta =
        QStringLiteral("SELECT * FROM Movimientos WHERE Fecha >= ? AND Fecha < ?");

    BaseDatos Capa(const QString& nombre) {
        BaseDatos b = espacio_.createDatabase(dir_.filePath(nombre));
        for (const char* s : kDdl)
            b.execute(QString::fromLatin1(s));
        return b;
    }

    // A plain SQLite file with the schema the layer made, its collation and functions.
    sqlite3* Sqlite(const QString& capa, const QString& nombre) {
        sqlite3* origen = nullptr;
        sqlite3_open_v2(dir_.filePath(capa).toUtf8().constData(), &origen, SQLITE_OPEN_READONLY,
                        nullptr);
        sqlite3_stmt* st = Preparar(origen, "SELECT sql FROM sqlite_master WHERE "
                                            "tbl_name='Movimientos' ORDER BY type DESC");
        std::vector<QByteArray> esquema;
        while (sqlite3_step(st) == SQLITE_ROW)
            esquema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(origen);
        sqlite3* db = nullptr;
        sqlite3_open_v2(dir_.filePath(nombre).toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        SqlJet::RegistrarFunciones(db);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        for (const QByteArray& s : esquema)
            Exigir(sqlite3_exec(db, s.constData(), nullptr, nullptr, nullptr) == SQLITE_OK, "esquema");
        return db;
    }

    void Rellenar(BaseDatos& b) {
        espacio_.beginTrans();
        Recordset rs = b.openRecordset(QStringLiteral("Movimientos"));
        for (const Movimiento& m : filas_) {
            rs.addNew();
            const QVariant valores[] = {m.codigo,   m.contador,    m.fecha,
                                        m.tipoActividad, m.numeroActividad, m.concepto,
                                        m.descripcion, QVariant::fromValue(m.base),
                                        QVariant::fromValue(m.cuota), QVariant::fromValue(m.importe)};
            for (int i = 0; i < 10; ++i)
                rs.setValue(i, valores[i]);
            rs.update();
        }
        espacio_.commitTrans();
    }

    void InsertarSqlite(sqlite3* db) {
        sqlite3_stmt* st = Preparar(db, "INSERT INTO Movimientos (Codigo,Contador,Fecha,"
                                        "TipoActividad,NumeroActividad,Concepto,Descripcion,Base,"
                                        "Cuota,Importe) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)");
        auto texto = [&](int i, const QString& t) {
            sqlite3_bind_text16(st, i, t.utf16(), static_cast<int>(t.size() * 2), SQLITE_STATIC);
        };
        char fecha[11];
        for (const Movimiento& m : filas_) {
            texto(1, m.codigo);
            sqlite3_bind_int(st, 2, m.contador);
            FechaIso(m.fecha, fecha);
            sqlite3_bind_text(st, 3, fecha, 10, SQLITE_TRANSIENT);
            texto(4, m.tipoActividad);
            sqlite3_bind_int(st, 5, m.numeroActividad);
            texto(6, m.concepto);
            texto(7, m.descripcion);
            sqlite3_bind_int64(st, 8, m.base.diezmilesimas());
            sqlite3_bind_int64(st, 9, m.cuota.diezmilesimas());
            sqlite3_bind_int64(st, 10, m.importe.diezmilesimas());
            Exigir(sqlite3_step(st) == SQLITE_DONE, "insert");
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }

    static QByteArray Seleccion() {
        QByteArray s = "SELECT ";
        for (const char* c : kColumnas)
            s += QByteArray('"' + QByteArray(c) + "\",");
        return s + "rowid FROM Movimientos";
    }

    static sqlite3_stmt* Preparar(sqlite3* db, const QByteArray& sql) {
        sqlite3_stmt* st = nullptr;
        Exigir(sqlite3_prepare_v3(db, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st,
                                  nullptr) == SQLITE_OK,
               sqlite3_errmsg(db));
        return st;
    }

    static void LeerCapa(const Recordset& rs, Lectura& l) {
        l.anotar(rs.value(QStringLiteral("Codigo")).toString(),
                 rs.value(QStringLiteral("Contador")).toInt(),
                 rs.value(QStringLiteral("Fecha")).toDate(),
                 rs.value(QStringLiteral("Importe")).value<Importe>(),
                 rs.value(QStringLiteral("Descripcion")).toString());
    }

    static void LeerPlano(sqlite3_stmt* st, Lectura& l) {
        l.anotar(Texto(st, 0), sqlite3_column_int(st, 1), LeerFechaIso(sqlite3_column_text(st, 2)),
                 Importe::desdeDiezmilesimas(sqlite3_column_int64(st, 9)), Texto(st, 6));
    }

    class CatalogoPlano : public SqlJet::Catalogo {
    public:
        explicit CatalogoPlano(const SqlJet::Catalogo& capa) : capa_(capa) {}
        std::optional<Tabla> tabla(const QString& nombre) const override {
            auto t = capa_.tabla(nombre);
            if (t)
                t->nombreSql = QStringLiteral("main.\"Movimientos\"");
            return t;
        }

    private:
        const SqlJet::Catalogo& capa_;
    };
    QTemporaryDir dir_;
    EspacioTrabajo espacio_;
    std::vector<Movimiento> filas_;
    std::vector<std::pair<QString, int>> claves_;
    QRandomGenerator azar_{16};
    BaseDatos capaLectura_, capaInsercion_;
    sqlite3* sqliteLectura_ = nullptr;
    sqlite3* sqliteInsercion_ = nullptr;
    QByteArray consultaPlana_;
};

Banco* banco = nullptr;

void Insercion(benchmark::State& estado, bool capa) {
    for (auto _ : estado) {
        estado.PauseTiming();
        banco->VaciarInsercion();
        estado.ResumeTiming();
        capa ? banco->InsertarCapa() : banco->InsertarPlano();
    }
}

template <Lectura (Banco::*Metodo)()>
void Lecturas(benchmark::State& estado) {
    for (auto _ : estado) {
        Lectura l = (banco->*Metodo)();
        benchmark::DoNotOptimize(l);
    }
}

// Keeps each case's time per iteration (the median when repeated) to print the ratios at the end.
class Informe : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.aggregate_name.empty() || r.aggregate_name == "median")
                tiempos[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> tiempos;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Banco b;
    banco = &b;
    const char* casos[] = {"Insercion", "Recorrido", "Seek", "ConsultaTrimestre"};
    benchmark::RegisterBenchmark("Insercion/capa", Insercion, true)->Iterations(3);
    benchmark::RegisterBenchmark("Insercion/sqlite", Insercion, false)->Iterations(3);
    benchmark::RegisterBenchmark("Recorrido/capa", Lecturas<&Banco::RecorrerCapa>)->Iterations(10);
    benchmark::RegisterBenchmark("Recorrido/sqlite", Lecturas<&Banco::RecorrerPlano>)->Iterations(10);
    benchmark::RegisterBenchmark("Seek/capa", Lecturas<&Banco::BuscarCapa>)->Iterations(5);
    benchmark::RegisterBenchmark("Seek/sqlite", Lecturas<&Banco::BuscarPlano>)->Iterations(5);
    benchmark::RegisterBenchmark("ConsultaTrimestre/capa", Lecturas<&Banco::ConsultarCapa>)
        ->Iterations(20);
    benchmark::RegisterBenchmark("ConsultaTrimestre/sqlite", Lecturas<&Banco::ConsultarPlano>)
        ->Iterations(20);
    Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    std::printf("\nRatio capa/sqlite (objetivo <= 1.5):\n");
    for (const char* c : casos) {
        const auto capa = informe.tiempos.find(std::string(c) + "/capa");
        const auto sqlite = informe.tiempos.find(std::string(c) + "/sqlite");
        if (capa != informe.tiempos.end() && sqlite != informe.tiempos.end() && sqlite->second > 0)
            std::printf("  %-18s %.2f\n", c, capa->second / sqlite->second);
    }
    benchmark::Shutdown();
    return 0;
}
