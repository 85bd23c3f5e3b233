/*
 * Tests reading one parameterised, ordered query over a table by pages: counting its rows, reading
 * a page by position, finding a row's position by conditions, and walking the rows until the
 * callback stops. The fixture fills the table anew for each test, and every test runs the same
 * query over it.
 */
#include "bd_prueba.h"
#include "platform/db/errores_jet.h"
#include "platform/text/importe.h"

namespace {

// Five rows under code A, stored in an order unlike the names', and one under A' that the bound
// 'A' must never reach.
class PaginasPrueba : public BdPrueba {
protected:
    PaginasPrueba() {
        Ddl({"CREATE TABLE Clientes (Codigo TEXT(9), Contador COUNTER, Nombre TEXT(30), "
             "Alta DATETIME, Saldo CURRENCY)",
             "CREATE INDEX Principal ON Clientes (Codigo, Contador) WITH PRIMARY"});
        const struct {
            const char* codigo;
            const char* nombre;
            QDate alta;
            int saldo;
        } filas[] = {{"A", "Zapata", {2016, 1, 5}, 10},   {"A", "O'BRIEN", {2016, 3, 1}, 20},
                     {"A", "Peña", {2016, 2, 1}, 30},     {"A", "alonso", {2016, 6, 1}, 40},
                     {"A'", "Intruso", {2016, 1, 1}, 50}, {"A", "Núñez", {2016, 4, 1}, 60}};
        for (const auto& f : filas)
            bd.execute(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre, Alta, Saldo) VALUES "
                                      "(?, ?, ?, ?)"),
                       {QString::fromLatin1(f.codigo), QString::fromUtf8(f.nombre), f.alta,
                        QVariant::fromValue(Importe::desdeEntero(f.saldo))});
    }
    // Ordered by name regardless of case, code A gives alonso, Núñez, O'BRIEN, Peña, Zapata; the
    // positions below count from 0 in this order.
    const QString origen = QStringLiteral(
        "Select Contador, Nombre, Alta, Saldo from [Clientes] where Codigo=? order by Nombre;");
};

} // namespace

// Long lists are read a page at a time, in the query's order, with its parameters bound.
TEST_F(PaginasPrueba, PaginasYCuenta) {
    const QVariantList codigo = {QStringLiteral("A")};
    EXPECT_EQ(bd.contarFilas(origen, codigo), 5);
    // Counting leaves the order out, never a text that only looks like one.
    EXPECT_EQ(bd.contarFilas(QStringLiteral("Select Nombre from [Clientes] where Nombre <> ' order "
                                            "by x' and Codigo=? order by Nombre"),
                             codigo),
              5);
    EXPECT_EQ(bd.contarFilas(QStringLiteral("Select TOP 2 Nombre from [Clientes] order by Nombre"),
                             {}),
              2);
    // Start 1 and size 2 skip alonso and take Núñez and O'BRIEN.
    const auto pagina = bd.leerFilas(origen, codigo, 1, 2);
    ASSERT_EQ(pagina.size(), 2);
    EXPECT_EQ(pagina[0][1].toString(), QStringLiteral("Núñez"));
    EXPECT_EQ(pagina[1][1].toString(), QStringLiteral("O'BRIEN"));
    EXPECT_EQ(pagina[0][2].toDate(), QDate(2016, 4, 1));
    EXPECT_EQ(pagina[0][3].value<Importe>(), Importe::desdeEntero(60));
    // From position 4 only Zapata is left, and a start past the end gives an empty page rather
    // than an error.
    EXPECT_EQ(bd.leerFilas(origen, codigo, 4, 10).size(), 1);
    EXPECT_TRUE(bd.leerFilas(origen, codigo, 9, 10).isEmpty());
    EXPECT_EQ(bd.camposConsulta(origen)[2].tipo, TipoCampo::Fecha);
}

// A row is found by position with the values bound and compared as the field's collation
// compares: case and quotes change nothing of the statement.
TEST_F(PaginasPrueba, BuscarFilaPorCondiciones) {
    const QVariantList codigo = {QStringLiteral("A")};
    using C = BaseDatos::CondicionFila;
    // The text built to break out of its quotes only compares as a name: just Zapata sorts after
    // it, so the answer is 4. In the two-condition case only O'BRIEN is both on or after March and
    // under 40.
    const struct {
        QList<C> condiciones;
        bool ultima;
        // Position of the first matching row, or of the last when ultima is set; -1 when none
        // matches.
        long fila;
    } casos[] = {
        {{{"Nombre", ">=", "o'brien"}}, false, 2},
        {{{"Nombre", ">=", "n"}}, false, 1},
        {{{"Nombre", ">=", "x' or '1'='1"}}, false, 4},
        {{{"Nombre", ">=", "zz"}}, false, -1},
        {{{"Nombre", ">=", "b"}}, true, 4},
        {{{"Alta", ">=", QDate(2016, 3, 1)}, {"Saldo", "<", QVariant::fromValue(Importe::desdeEntero(40))}},
         false, 2},
        {{{"Nombre", "=", "PEÑA"}}, false, 3},
    };
    for (const auto& c : casos)
        EXPECT_EQ(bd.buscarFila(origen, codigo, c.condiciones, c.ultima), c.fila);
    // LIKE and a field the query lacks both raise ErrorSistema.
    EXPECT_THROW(bd.buscarFila(origen, codigo, {{"Nombre", "LIKE", "x"}}), ErrorSistema);
    EXPECT_THROW(bd.buscarFila(origen, codigo, {{"NoExiste", "=", "x"}}), ErrorSistema);
}

TEST_F(PaginasPrueba, RecorrerHastaQueSeDetenga) {
    QStringList nombres;
    bd.recorrerFilas(origen, {QStringLiteral("A")}, [&](const QVector<QVariant>& fila) {
        nombres.append(fila[1].toString());
        // False once three names are in, so the walk ends after O'BRIEN.
        return nombres.size() < 3;
    });
    EXPECT_EQ(nombres, QStringList({"alonso", "Núñez", "O'BRIEN"}));
}
