/*
 * Tests how the 184 return is stored through the Libro184 fixture: rows of each page are saved,
 * reread, updated and deleted by their counter, the cover keeps the member count worked out from
 * the rows of page 3, and deleting the whole return runs in one transaction. A second SQLite
 * connection plants a trigger that makes the deletion of Socios184 fail, to check the rollback.
 * Both tests start from the cover that Caratula() writes.
 */
#include "libro_184.h"

#include <sqlite3.h>

namespace almacen_184 {

// The variable exists only so that the environment is registered with gtest during static
// initialization.
[[maybe_unused]] const auto* const kEspacio = ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

class Almacen184 : public Libro184 {};

// Rows keep their typed values; a new row gets its counter, a saved one keeps it; the member
// count follows the rows of page 3.
TEST_F(Almacen184, FilasDeLasPaginas) {
    Caratula();
    Fila184 a = FilaInicial184(3);
    a.fijar(QStringLiteral("Id_170"), QStringLiteral("11111111H"));
    a.fijar(QStringLiteral("Id_179"), Dinero184("33.3333"));
    a.fijar(QStringLiteral("D_185"), Dinero184("-1234.56"));
    a.fijar(QStringLiteral("Id_178"), qlonglong(200));
    // The returned counter is kept in a, so later saves of a update this row instead of adding
    // one.
    a.contador = GuardarFila184(DbDatos, 3, kCodigo184, a);
    ASSERT_GT(a.contador, 0);
    Fila184 b = FilaInicial184(3);
    b.contador = GuardarFila184(DbDatos, 3, kCodigo184, b);
    EXPECT_NE(b.contador, a.contador);
    // Page 3 now holds two rows, so the member count stored on the cover is 2.
    EXPECT_EQ(GuardarNumeroSocios184(DbDatos, kCodigo184), 2);
    EXPECT_EQ(LeerCaratula184(DbDatos, kCodigo184)->entero("NumTotalReg"), 2);

    a.fijar(QStringLiteral("D_185"), Dinero184("10"));
    EXPECT_EQ(GuardarFila184(DbDatos, 3, kCodigo184, a), a.contador);
    Fila184 inexistente = a;
    inexistente.contador = 99999;
    // A counter with no row behind it is not inserted; the save returns 0 and the page still has
    // two rows.
    EXPECT_EQ(GuardarFila184(DbDatos, 3, kCodigo184, inexistente), 0);

    const QList<Fila184> filas = LeerFilas184(DbDatos, 3, kCodigo184);
    ASSERT_EQ(filas.size(), 2);
    // The row saved first is read first, and its amounts keep four decimals.
    EXPECT_EQ(filas[0].contador, a.contador);
    EXPECT_EQ(filas[0].importe("Id_179"), Euros("33.3333"));
    EXPECT_EQ(filas[0].importe("D_185"), Euros("10"));
    EXPECT_EQ(filas[0].entero("Id_178"), 200);
    EXPECT_EQ(filas[1].texto("Id_170"), u" "); // a new record's texts are one blank

    EXPECT_TRUE(EliminarFila184(DbDatos, 3, kCodigo184, a.contador));
    // Deleting the same counter again finds no row and returns false.
    EXPECT_FALSE(EliminarFila184(DbDatos, 3, kCodigo184, a.contador));
    EXPECT_EQ(GuardarNumeroSocios184(DbDatos, kCodigo184), 1);

    // Dates and the cover's own columns.
    Fila184 r = FilaInicial184(1);
    r.fijar(QStringLiteral("E1_089"), QDate(2016, 3, 15));
    r.contador = GuardarFila184(DbDatos, 1, kCodigo184, r);
    EXPECT_EQ(LeerFilas184(DbDatos, 1, kCodigo184)[0].valor(QStringLiteral("E1_089")).toDate(), QDate(2016, 3, 15));
    EXPECT_TRUE(LeerFilas184(DbDatos, 1, kCodigo184)[0].valor(QStringLiteral("E2_095")).isNull());
    // The cover stores its signature date as text in dd-mm-yyyy form; a taxpayer code with no
    // cover gives no value.
    EXPECT_EQ(LeerCaratula184(DbDatos, kCodigo184)->texto("FechaFirma"), u"31-01-2017");
    EXPECT_FALSE(LeerCaratula184(DbDatos, QStringLiteral("OTRO")).has_value());
}

// The whole return goes in one transaction: a failure on the last table leaves every row.
TEST_F(Almacen184, EliminarTodoElModelo) {
    Caratula();
    for (int hoja = 1; hoja <= 3; ++hoja) GuardarFila184(DbDatos, hoja, kCodigo184, FilaInicial184(hoja));
    sqlite3* otro = nullptr;
    // A separate connection to the same file creates the trigger outside the workspace's
    // connection.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(RutaDatos()).constData(), &otro), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro,
                           "CREATE TRIGGER rechazar BEFORE DELETE ON Socios184 "
                           "BEGIN SELECT RAISE(ABORT, 'rechazado'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The deletion fails, no transaction is left open, and each table from 0 to 3 still has its
    // one row, so the deletes before Socios184 were rolled back.
    EXPECT_NE(NumeroError([] { EliminarDeclaracion184(DbDatos, kCodigo184); }), 0);
    EXPECT_EQ(Espacio().transactionLevel(), 0);
    for (int hoja = 0; hoja <= 3; ++hoja) EXPECT_EQ(Cuenta(Tabla184(hoja)), 1) << hoja;

    ASSERT_EQ(sqlite3_exec(otro, "DROP TRIGGER rechazar", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(otro);
    // Without the trigger, the same call removes every row of all four tables.
    EliminarDeclaracion184(DbDatos, kCodigo184);
    for (int hoja = 0; hoja <= 3; ++hoja) EXPECT_EQ(Cuenta(Tabla184(hoja)), 0) << hoja;
}

} // namespace almacen_184
