#include "bd_prueba.h"
#include "platform/db/errores_jet.h"
#include "platform/db/sql/traductor_sql.h"

#include <QFile>
#include <functional>
#include <sqlite3.h>

namespace {

// A table keyed by code and counter with two more indexes that begin with the code, as the
// per-taxpayer tables are.
class OrdenIndices : public BdPrueba {
protected:
    static constexpr const char* kTabla =
        "CREATE TABLE Apuntes (Codigo TEXT(9), Contador COUNTER, Tipo TEXT(1), Fecha DATETIME, "
        "Nota TEXT(20))";
    static constexpr const char* kPrincipal =
        "CREATE UNIQUE INDEX Principal ON Apuntes (Codigo, Contador) WITH PRIMARY";
    static constexpr const char* kTipo = "CREATE INDEX Tipo ON Apuntes (Codigo, Tipo)";
    static constexpr const char* kFecha = "CREATE INDEX Fecha ON Apuntes (Codigo, Fecha)";

    void Filas() {
        for (int i = 0; i < 20; ++i)
            bd.execute(QStringLiteral("INSERT INTO Apuntes (Codigo, Tipo, Fecha, Nota) VALUES "
                                      "('A', ?, ?, ?)"),
                       {i % 2 ? QStringLiteral("I") : QStringLiteral("G"),
                        QDate(2016, 1, 1).addDays((i * 7) % 20), QStringLiteral("N%1").arg(i)});
    }

    // The details of the plan SQLite makes for the statement over the file.
    QString Plan(const char* sql) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(ruta(QStringLiteral("DATOS.MDB"))).constData(),
                                  &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        SqlJet::RegistrarFunciones(db);
        sqlite3_stmt* st = nullptr;
        const QByteArray explicar = QByteArray("EXPLAIN QUERY PLAN ") + sql;
        EXPECT_EQ(sqlite3_prepare_v2(db, explicar.constData(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        QStringList detalles;
        while (st && sqlite3_step(st) == SQLITE_ROW)
            detalles << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return detalles.join(QStringLiteral(" / "));
    }
};

} // namespace

// Among the indexes that serve a taxpayer's rows equally, SQLite reads through the primary one,
// in the order the rows lie in the file, whichever way the table got its indexes; an index that
// gives the query's order is still taken for it.
TEST_F(OrdenIndices, LaClavePrincipalSirveLoQueNingunIndiceOrdena) {
    struct Caso {
        const char* como;
        std::function<void()> crear;
    };
    const Caso casos[] = {
        {"statements in the schema's order",
         [this] {
             Ddl({kTabla, kPrincipal, kTipo, kFecha});
             Filas();
         }},
        {"indexes added to a table with rows",
         [this] {
             Ddl({kTabla, kPrincipal});
             Filas();
             Ddl({kTipo, kFecha});
         }},
        {"table rebuilt by a change of a field's rules",
         [this] {
             Ddl({kTabla, kPrincipal, kTipo, kFecha});
             Filas();
             DefinicionTabla t = bd.tableDefs().item(QStringLiteral("Apuntes"));
             t.field(QStringLiteral("Nota")).setAllowZeroLength(true);
             t.refresh();
             ASSERT_TRUE(t.field(QStringLiteral("Nota")).allowZeroLength());
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        bd.close();
        ASSERT_TRUE(QFile::remove(ruta(QStringLiteral("DATOS.MDB"))));
        bd = espacio.createDatabase(ruta(QStringLiteral("DATOS.MDB")),
                                    QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0"));
        c.crear();
        ASSERT_EQ(bd.tableDefs().item(QStringLiteral("Apuntes")).indexes().size(), 3);

        EXPECT_EQ(Plan("SELECT Nota, Fecha FROM Apuntes WHERE Codigo = 'A' ORDER BY Nota"),
                  QStringLiteral("SEARCH Apuntes USING INDEX Apuntes|Principal (Codigo=?) / "
                                 "USE TEMP B-TREE FOR ORDER BY"));
        EXPECT_EQ(Plan("SELECT Nota, Fecha FROM Apuntes WHERE Codigo = 'A' ORDER BY Fecha DESC"),
                  QStringLiteral("SEARCH Apuntes USING INDEX Apuntes|Fecha (Codigo=?)"));
        EXPECT_EQ(Plan("SELECT Nota FROM Apuntes WHERE Codigo = 'A' AND Tipo = 'I'"),
                  QStringLiteral("SEARCH Apuntes USING INDEX Apuntes|Tipo (Codigo=? AND Tipo=?)"));
        // The rows and the key are all there.
        EXPECT_EQ(bd.contarFilas(QStringLiteral("SELECT Contador FROM Apuntes"), {}), 20);
        EXPECT_EQ(NumeroError([&] {
                      bd.execute(
                          QStringLiteral("INSERT INTO Apuntes (Codigo, Contador) VALUES ('A', 1)"));
                  }),
                  ErroresJet::ValoresDuplicados);
    }
}
