// A translated statement run on rows that hold the awkward values a database can hold (the
// largest amounts, a huge double, dates at the ends of the range, texts that read as numbers):
// the functions the translation calls read every value they are handed, and every column reads
// as any field type, or raises the engine's error. The first byte picks the parameters' values;
// the rest is the statement.
#include "catalogo_fuzz.h"
#include "platform/db/valores.h"
#include "platform/error_sistema.h"

#include <cstddef>
#include <cstdint>
#include <sqlite3.h>

namespace {

const int kTipos[] = {TipoCampo::SiNo,   TipoCampo::Byte,  TipoCampo::Entero,
                      TipoCampo::Largo,  TipoCampo::Moneda, TipoCampo::Simple,
                      TipoCampo::Doble,  TipoCampo::Fecha, TipoCampo::Texto};

const char* TipoSqlite(int tipo) {
    switch (tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return "TEXT COLLATE ES";
    case TipoCampo::Doble:
    case TipoCampo::Simple:
        return "REAL";
    case TipoCampo::Fecha:
        return "TEXT";
    default:
        return "INTEGER";
    }
}

void Ejecutar(sqlite3* db, const QString& sql) {
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        __builtin_trap(); // the harness's own set-up
}

sqlite3* Base(const CatalogoFuzz& catalogo) {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) __builtin_trap();
    SqlJet::RegistrarFunciones(db);
    Ejecutar(db, QStringLiteral("ATTACH ':memory:' AS gen"));
    for (const auto& t : catalogo.tablas) {
        QStringList campos;
        for (const DefinicionCampo& c : t.campos)
            campos.append(u'"' + c.nombre + QStringLiteral("\" ") +
                          QString::fromLatin1(TipoSqlite(c.tipo)));
        Ejecutar(db, QStringLiteral("CREATE TABLE ") + t.nombreSql + QStringLiteral(" (") +
                         campos.join(QStringLiteral(", ")) + u')');
    }
    Ejecutar(db,
             QStringLiteral(
                 "INSERT INTO Movimientos VALUES "
                 "('001', 1, '2016-02-01', 'Peña', 1005000, NULL, 'I', 'F', 21.0, 1, 'x', 255, "
                 "-32768, 0.5),"
                 "('002', 2147483647, '2016-03-15 10:30:00', '1.234,56', 9223372036854775807, "
                 " -9223372036854775808, 'G', NULL, 1e19, 0, NULL, 0, 32767, -1e38),"
                 "('', -2147483648, '0100-01-01', '', -9223372036854775807, 0, '', '', -1e308, 1, "
                 " '31/12/9999', 1, 0, 1e-45),"
                 "(NULL, 0, '9999-12-31 23:59:59', '01/02/2016', 0, 1, NULL, 'Z', 9.9e307, NULL, "
                 " '  12,5e3 ', NULL, NULL, NULL),"
                 "('ÑÁ', 3, 'no es fecha', 'ß€Œ', 1, -1, 'I', 'F', 0.0, 1, '', 7, 1, 2.5)"));
    Ejecutar(db, QStringLiteral(
                     "INSERT INTO ClientesProveedores VALUES ('001', 'A1', 'Álvarez', 12345600), "
                     "('002', NULL, NULL, NULL), ('003', '', '%_*?', 9223372036854775807)"));
    Ejecutar(db, QStringLiteral("INSERT INTO gen.Contribuyentes VALUES ('001', '12345678Z', "
                                "'Peña', 'No', '2016-01-01'), "
                                "('002', NULL, NULL, NULL, '1899-12-30')"));
    // A statement gives up after this much work: the harness looks for faults, not slow joins.
    sqlite3_progress_handler(
        db, 100000, [](void*) { return 1; }, nullptr);
    return db;
}

void Vincular(sqlite3_stmt* st, int indice, int valor) {
    switch (valor % 8) {
    case 0:
        sqlite3_bind_null(st, indice);
        break;
    case 1:
        sqlite3_bind_int64(st, indice, INT64_MAX);
        break;
    case 2:
        sqlite3_bind_int64(st, indice, INT64_MIN);
        break;
    case 3:
        sqlite3_bind_double(st, indice, 1e19);
        break;
    case 4:
        sqlite3_bind_double(st, indice, -0.5);
        break;
    case 5:
        sqlite3_bind_text(st, indice, "01/02/2016", -1, SQLITE_STATIC);
        break;
    case 6:
        sqlite3_bind_text(st, indice, "1.234,56", -1, SQLITE_STATIC);
        break;
    default:
        sqlite3_bind_text(st, indice, "*ñ?", -1, SQLITE_STATIC);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const CatalogoFuzz catalogo;
    static sqlite3* const db = Base(catalogo);
    if (tamano < 1) return 0;
    const int semilla = datos[0];
    const QString jet =
        QString::fromUtf8(reinterpret_cast<const char*>(datos + 1), qsizetype(tamano - 1));
    SqlJet::Traduccion t;
    try {
        t = SqlJet::Traducir(jet, catalogo);
    } catch (const ErrorSistema&) {
        return 0;
    }
    Ejecutar(db, QStringLiteral("SAVEPOINT fuzz"));
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = t.sql.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK) {
        for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i)
            Vincular(st, i, semilla + i);
        for (int fila = 0; fila < 50 && sqlite3_step(st) == SQLITE_ROW; ++fila)
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                // Before the text is asked: asking converts the value.
                for (const int tipo : kTipos) {
                    try {
                        ValoresCampo::Leer(tipo, st, c);
                    } catch (const ErrorSistema&) {
                    }
                }
                sqlite3_column_text(st, c);
            }
    }
    sqlite3_finalize(st);
    Ejecutar(db, QStringLiteral("ROLLBACK TO fuzz"));
    Ejecutar(db, QStringLiteral("RELEASE fuzz"));
    return 0;
}
