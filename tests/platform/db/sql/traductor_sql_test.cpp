/*
 * Checks that SqlJet::Traducir turns statements of the Jet dialect into SQLite text over a fixed
 * test catalogue, and that it reports each query's columns, base table, rowid position, parameter
 * types and refusals as the layer needs them. Most tests run a table of cases through the local
 * Traducir helper, which shares one CatalogoPrueba across calls and sets only whether a rowid
 * column is added. The limit, NUL and two-database tests call SqlJet::Traducir directly with their
 * own catalogue. A refusal is expected as an ErrorSistema whose numero, and sometimes whose
 * descripcion, must match.
 */
#include "catalogo_prueba.h"
#include "platform/db/sql/traductor_sql_analizador.h"
#include "platform/error_sistema.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Wraps SqlJet::Traducir for a statement given as UTF-8 bytes. With anadirRowid left false, no
// rowid column is appended to a SELECT.
SqlJet::Traduccion Traducir(const char* jet, bool anadirRowid = false) {
    // Built on the first call and kept for the rest of the process, so every test using this
    // helper sees the same tables and fields.
    static const CatalogoPrueba catalogo;
    SqlJet::Opciones opciones;
    opciones.anadirRowid = anadirRowid;
    // The bytes are decoded as UTF-8, so accented names and texts in a case reach the translator
    // intact.
    return SqlJet::Traducir(QString::fromUtf8(jet), catalogo, opciones);
}

} // namespace

// The main forms of the dialect and the SQLite text they become over the layer's storage.
TEST(TraductorSql, Sentencias) {
    // Pairs a dialect statement with the exact SQLite text it must become. Unnamed computed
    // columns show the naming rule: Expr1000, Expr1001 and so on, in the order they appear.
    struct Caso {
        const char* jet;
        const char* sql;
    };
    // In the expected texts, money is stored scaled by 10000. For example, 3005.06 becomes
    // 30050600, Between 10 And 20.5 becomes 100000 and 205000, and 12.34565 gives 123456.5, which
    // is rounded to 123457. A literal such as 0.00001 would give 0.1, so the column is divided by
    // 10000.0 instead. True and -1 against Yes/No become 1, and "Pagado + 0" negates the stored
    // value so arithmetic sees -1 for Yes. "\" becomes jet_clng over the unscaled value, then
    // division, and "/" casts its left side to REAL so 7 / 2 is not integer division.
    const Caso casos[] =
        {
            // "*" expanded from the catalogue; the table named through its schema.
            {"Select * from [Movimientos] where Codigo = '001' and TipoIG='I' order by Fecha;",
             R"(SELECT Codigo, Contador, Fecha, Concepto, ImporteFactura, Retencion, TipoIG, ClaseMov, NumeroFactura, PorcentajeIva1, Pagado, NifClienteProveedor FROM main."Movimientos" AS Movimientos WHERE Codigo = '001' AND TipoIG = 'I' ORDER BY Fecha)"},
            // Money literals scaled exactly, so that an index on the column serves; one that would
            // need rounding compares unscaled.
            {"SELECT Codigo FROM Movimientos WHERE ImporteFactura > 3005.06 OR Retencion <> 0 OR "
             "ImporteFactura < 0.00001",
             R"(SELECT Codigo FROM main."Movimientos" AS Movimientos WHERE ImporteFactura > 30050600 OR Retencion <> 0 OR ImporteFactura / 10000.0 < 0.00001)"},
            {"SELECT * FROM [347Ingreso] WHERE Importe Between 10 And 20.5",
             R"(SELECT Codigo, Importe FROM main."347Ingreso" AS "347Ingreso" WHERE Importe BETWEEN 100000 AND 205000)"},
            // Texts compared with a date or a money column are read the Spanish way.
            {"SELECT Codigo FROM Movimientos WHERE Fecha = '01/02/2016' AND ImporteFactura = "
             "'1.234,56'",
             R"(SELECT Codigo FROM main."Movimientos" AS Movimientos WHERE Fecha = '2016-02-01' AND ImporteFactura = 12345600)"},
            {"Delete * from Movimientos Where Codigo='001' and Contador=5",
             R"(DELETE FROM main."Movimientos" AS Movimientos WHERE Codigo = '001' AND Contador = 5)"},
            {"update distinctrow [ClientesProveedores] set PorcentajeIva = 21 where PorcentajeIva "
             "= 18;",
             R"(UPDATE main."ClientesProveedores" AS ClientesProveedores SET PorcentajeIva = 21 WHERE PorcentajeIva = 18)"},
            // A value written to money is scaled and rounded; Yes/No compared with the engine's -1.
            {"UPDATE Movimientos SET ImporteFactura = ImporteFactura * 1.21, Retencion = 12.34565 "
             "WHERE Pagado = -1 AND Not Pagado = False",
             R"(UPDATE main."Movimientos" AS Movimientos SET ImporteFactura = jet_moneda(ImporteFactura / 10000.0 * 1.21), Retencion = 123457 WHERE Pagado = 1 AND NOT Pagado = 0)"},
            {"INSERT INTO Movimientos (Codigo, Fecha, ImporteFactura, Pagado, PorcentajeIva1) "
             "VALUES ('001', #2/1/2016#, 1234.5, True, '21,5')",
             R"(INSERT INTO main."Movimientos" (Codigo, Fecha, ImporteFactura, Pagado, PorcentajeIva1) VALUES ('001', '2016-02-01', 12345000, 1, 21.5))"},
            {"INSERT INTO ClientesProveedores (Codigo, Nif, VolumenVentas) SELECT Codigo, "
             "NifClienteProveedor, Sum(ImporteFactura * 1.5) FROM Movimientos GROUP BY Codigo, "
             "NifClienteProveedor",
             R"(INSERT INTO main."ClientesProveedores" (Codigo, Nif, VolumenVentas) SELECT Codigo, NifClienteProveedor, jet_moneda(sum(ImporteFactura / 10000.0 * 1.5)) AS Expr1000 FROM main."Movimientos" AS Movimientos GROUP BY Codigo, NifClienteProveedor)"},
            // "&" takes Null for empty, "+" between texts propagates it.
            {"Select Nif, (Apellido1 & ' ' & Nombre) as Nom, Apellido1 + ' ' + Nombre AS N2 from "
             "[Contribuyentes] Where Apl1=1",
             R"(SELECT Nif, coalesce(Apellido1, '') || ' ' || coalesce(Nombre, '') AS Nom, Apellido1 || ' ' || Nombre AS N2 FROM gen."Contribuyentes" AS Contribuyentes WHERE Apl1 = 1)"},
            // Joins in the engine's parentheses, date literals month first, a computed order key.
            {"SELECT Movimientos.*, ClientesProveedores.Nombre FROM (Movimientos INNER JOIN "
             "ClientesProveedores ON Movimientos.NifClienteProveedor = ClientesProveedores.Nif) "
             "LEFT JOIN ClaseMovimientos ON Movimientos.ClaseMov = ClaseMovimientos.ClaseMov WHERE "
             "Movimientos.Codigo='001' AND (Movimientos.Fecha Between #01/01/16# And #03/31/16#) "
             "ORDER BY Fecha, Right('000000000' & NumeroFactura, 9);",
             R"(SELECT Movimientos.Codigo, Movimientos.Contador, Movimientos.Fecha, Movimientos.Concepto, Movimientos.ImporteFactura, Movimientos.Retencion, Movimientos.TipoIG, Movimientos.ClaseMov, Movimientos.NumeroFactura, Movimientos.PorcentajeIva1, Movimientos.Pagado, Movimientos.NifClienteProveedor, ClientesProveedores.Nombre FROM main."Movimientos" AS Movimientos INNER JOIN main."ClientesProveedores" AS ClientesProveedores ON Movimientos.NifClienteProveedor = ClientesProveedores.Nif LEFT JOIN main."ClaseMovimientos" AS ClaseMovimientos ON Movimientos.ClaseMov = ClaseMovimientos.ClaseMov WHERE Movimientos.Codigo = '001' AND Movimientos.Fecha BETWEEN '2016-01-01' AND '2016-03-31' ORDER BY Movimientos.Fecha, jet_right('000000000' || coalesce(Movimientos.NumeroFactura, ''), 9) COLLATE ES)"},
            {"SELECT Movimientos.Codigo, iif(TipoIG='I','Ingreso','Gasto') as vTipo FROM "
             "Movimientos LEFT JOIN ClaseMovimientos ON Movimientos.ClaseMov = "
             "ClaseMovimientos.ClaseMov WHERE Codigo = '001' and Fecha>=#02/01/16#",
             R"(SELECT Movimientos.Codigo, CASE WHEN Movimientos.TipoIG = 'I' THEN 'Ingreso' ELSE 'Gasto' END AS vTipo FROM main."Movimientos" AS Movimientos LEFT JOIN main."ClaseMovimientos" AS ClaseMovimientos ON Movimientos.ClaseMov = ClaseMovimientos.ClaseMov WHERE Movimientos.Codigo = '001' AND Movimientos.Fecha >= '2016-02-01')"},
            // A correlated count with its own ";" inside the parentheses.
            {"SELECT Codigo, (SELECT Count(Codigo) AS Tot FROM [Movimientos] GROUP BY Codigo "
             "HAVING (Codigo= Contribuyentes.Codigo);) AS C0 From [Contribuyentes]",
             R"(SELECT Codigo, (SELECT count(Codigo) AS Tot FROM main."Movimientos" AS Movimientos GROUP BY Codigo HAVING Codigo = Contribuyentes.Codigo) AS C0 FROM gen."Contribuyentes" AS Contribuyentes)"},
            // Mid over a date reads the date as the engine writes it ("dd/mm/yyyy").
            {"Select Codigo from Movimientos Where (month(Fecha) in (1,2,3) and ClaseMov<>'Z') or "
             "(ClaseMov='Z' and mid(Fecha,4,2) in ('01','02'))",
             R"(SELECT Codigo FROM main."Movimientos" AS Movimientos WHERE CAST(strftime('%m', Fecha) AS INTEGER) IN (1, 2, 3) AND ClaseMov <> 'Z' OR ClaseMov = 'Z' AND substr(jet_texto(Fecha, 8), 4, 2) COLLATE ES IN ('01', '02'))"},
            {"SELECT TOP 5 Codigo, Format(ImporteFactura, '#,##0.00') AS Importe FROM Movimientos "
             "ORDER BY ImporteFactura DESC",
             R"(SELECT Codigo, jet_format(ImporteFactura, '#,##0.00', 5) AS Importe FROM main."Movimientos" AS Movimientos ORDER BY ImporteFactura DESC LIMIT 5)"},
            {"SELECT Codigo FROM Movimientos WHERE Concepto Like 'pe?a*' AND Not Pagado",
             R"(SELECT Codigo FROM main."Movimientos" AS Movimientos WHERE jet_like(Concepto, 'pe?a*') AND NOT Pagado)"},
            // DISTINCTROW over a join: one row per row of the table shown.
            {"SELECT DISTINCTROW ClientesProveedores.Nif FROM ClientesProveedores INNER JOIN "
             "Movimientos ON ClientesProveedores.Nif = Movimientos.NifClienteProveedor",
             R"(SELECT ClientesProveedores.Nif FROM main."ClientesProveedores" AS ClientesProveedores INNER JOIN main."Movimientos" AS Movimientos ON ClientesProveedores.Nif = Movimientos.NifClienteProveedor GROUP BY ClientesProveedores.rowid)"},
            {"SELECT DISTINCT left(Concepto,3) as vModelo From Movimientos WHERE Codigo='E001';",
             R"(SELECT DISTINCT substr(Concepto, 1, 3) COLLATE ES AS vModelo FROM main."Movimientos" AS Movimientos WHERE Codigo = 'E001')"},
            {"SELECT Left(Concepto, 3), Sum(ImporteFactura) AS Total FROM Movimientos GROUP BY "
             "Left(Concepto, 3) HAVING Sum(ImporteFactura) > 1000",
             R"(SELECT substr(Concepto, 1, 3) AS Expr1000, sum(ImporteFactura) AS Total FROM main."Movimientos" AS Movimientos GROUP BY substr(Concepto, 1, 3) COLLATE ES HAVING sum(ImporteFactura) > 10000000)"},
            {"UPDATE Movimientos INNER JOIN ClientesProveedores ON Movimientos.NifClienteProveedor "
             "= ClientesProveedores.Nif SET Movimientos.Concepto = ClientesProveedores.Nombre "
             "WHERE ClientesProveedores.Codigo = '001'",
             R"(UPDATE main."Movimientos" AS Movimientos SET Concepto = ClientesProveedores.Nombre FROM main."ClientesProveedores" AS ClientesProveedores WHERE Movimientos.NifClienteProveedor = ClientesProveedores.Nif AND ClientesProveedores.Codigo = '001')"},
            {"DELETE Movimientos.* FROM Movimientos INNER JOIN ClientesProveedores ON "
             "Movimientos.NifClienteProveedor = ClientesProveedores.Nif WHERE "
             "ClientesProveedores.Nombre = 'X'",
             R"(DELETE FROM main."Movimientos" WHERE rowid IN (SELECT Movimientos.rowid FROM main."Movimientos" AS Movimientos INNER JOIN main."ClientesProveedores" AS ClientesProveedores ON Movimientos.NifClienteProveedor = ClientesProveedores.Nif WHERE ClientesProveedores.Nombre = 'X'))"},
            // Money stays scaled in a sum with money or a literal, and is unscaled for anything
            // else.
            {"SELECT ImporteFactura + 1, ImporteFactura * 2, Pagado + 0, ImporteFactura \\ 3, 7 / "
             "2 FROM Movimientos",
             R"(SELECT ImporteFactura + 10000 AS Expr1000, ImporteFactura / 10000.0 * 2 AS Expr1001, -Pagado + 0 AS Expr1002, jet_clng(ImporteFactura / 10000.0) / 3 AS Expr1003, CAST(7 AS REAL) / 2 AS Expr1004 FROM main."Movimientos" AS Movimientos)"},
        };
    // Each case is translated on its own, so a failing case does not hide the ones after it.
    for (const auto& c : casos) {
        // A mismatch then prints the dialect statement that produced it, not just the two SQL
        // texts.
        SCOPED_TRACE(c.jet);
        // The comparison is on the whole text, spacing and keyword case included, so any change in
        // how the translator prints shows up here.
        EXPECT_EQ(Traducir(c.jet).sql.toStdString(), c.sql);
    }
}

// Date literals are read month first, as the engine reads them, unless the year comes first or
// the first number cannot be a month.
TEST(TraductorSql, LiteralesDeFecha) {
    // Pairs a date literal with the ISO text it must become in the comparison.
    struct Caso {
        const char* literal;
        const char* iso;
    };
    // Worked rules from the cases: "2/1" reads month 2, day 1, while "15/02" must be day first
    // because 15 cannot be a month. A two-digit year of 29 lands in the 2000s and 30 in the 1900s.
    // PM adds twelve hours, a midnight time is dropped, and a time alone gets the date part shown
    // in its expected text.
    const Caso casos[] = {
        {"#2/1/2016#", "2016-02-01"},
        {"#2016-02-01#", "2016-02-01"},
        {"#02/15/16#", "2016-02-15"},
        {"#15/02/2016#", "2016-02-15"},
        {"#1/2/30#", "1930-01-02"},
        {"#1/2/29#", "2029-01-02"},
        {"#2/1/2016 10:30:15 PM#", "2016-02-01 22:30:15"},
        {"#2/1/2016 00:00#", "2016-02-01"},
        {"#12:30#", "1899-12-30 12:30:00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.literal);
        // The statement is built as a QString and passed as UTF-8 through the byte-based helper.
        // The temporary QByteArray lives until the end of the full expression, so constData stays
        // valid for the whole call.
        const auto t = Traducir(
            (u"SELECT Codigo FROM Movimientos WHERE Fecha = "_s + QString::fromUtf8(c.literal))
                .toUtf8()
                .constData());
        // Only the tail is checked: the literal is the last thing in the statement, so its quoted
        // ISO form must end the SQL.
        EXPECT_TRUE(t.sql.endsWith(u"Fecha = '"_s + QString::fromUtf8(c.iso) + u'\''))
            << t.sql.toStdString();
    }
}

// A query's columns as the layer reads and writes them back.
TEST(TraductorSql, ColumnasYTablaBase) {
    // The final argument true asks for a rowid column, so the layer can locate each row it shows
    // for writing back.
    const auto t = Traducir("SELECT Movimientos.*, ClientesProveedores.Nombre, ImporteFactura * 2, "
                            "0 AS Cero FROM Movimientos LEFT JOIN ClientesProveedores ON "
                            "Movimientos.NifClienteProveedor = ClientesProveedores.Nif",
                            true);
    // ASSERT rather than EXPECT, because the checks below index into columnas and would read out
    // of range if the count were wrong. The count is 15: twelve fields from Movimientos.*, then
    // Nombre, the product and Cero.
    ASSERT_EQ(t.columnas.size(), 15);
    // Movimientos is reported as the table rows belong to, because it is the left side of the LEFT
    // JOIN.
    EXPECT_EQ(t.tablaBase, u"Movimientos"_s);
    // The rowid sits at index 15, just after the fifteen listed columns, and is not counted in
    // columnas.
    EXPECT_EQ(t.columnaRowid, 15);
    EXPECT_TRUE(t.sql.endsWith(
        uR"(0 AS Cero, Movimientos.rowid FROM main."Movimientos" AS Movimientos LEFT JOIN main."ClientesProveedores" AS ClientesProveedores ON Movimientos.NifClienteProveedor = ClientesProveedores.Nif)"_s))
        << t.sql.toStdString();
    // Index 4 is ImporteFactura in the catalogue's order, and it keeps its money type and its
    // source field.
    EXPECT_EQ(t.columnas[4].tipoCampo, TipoCampo::Moneda);
    EXPECT_EQ(t.columnas[4].campoBase, u"ImporteFactura"_s);
    // Index 10 is Pagado, typed Yes/No.
    EXPECT_EQ(t.columnas[10].tipoCampo, TipoCampo::SiNo);
    EXPECT_EQ(t.columnas[12].nombre, u"Nombre"_s);
    EXPECT_EQ(t.columnas[12].campoBase, QString()); // a field of the other table
    EXPECT_EQ(t.columnas[13].nombre, u"Expr1000"_s);
    // Money times a number is typed Doble, because the product is computed unscaled.
    EXPECT_EQ(t.columnas[13].tipoCampo, TipoCampo::Doble);
    EXPECT_EQ(t.columnas[14].nombre, u"Cero"_s);

    // A field two tables share is named after its table; aggregates keep money typed.
    const auto dos =
        Traducir("SELECT Movimientos.Codigo, ClientesProveedores.Codigo, Sum(ImporteFactura), "
                 "Avg(ImporteFactura), Count(*) FROM Movimientos, ClientesProveedores "
                 "GROUP BY Movimientos.Codigo, ClientesProveedores.Codigo",
                 true);
    // Names and types are gathered into lists so each comparison covers every column at once.
    QStringList nombres;
    QList<int> tipos;
    for (const auto& c : dos.columnas) {
        nombres.append(c.nombre);
        tipos.append(c.tipoCampo);
    }
    EXPECT_EQ(nombres, (QStringList{u"Movimientos.Codigo"_s, u"ClientesProveedores.Codigo"_s,
                                    u"Expr1000"_s, u"Expr1001"_s, u"Expr1002"_s}));
    // Sum keeps money typed while Avg gives Doble and Count gives Largo, showing that only some
    // aggregates preserve the type.
    EXPECT_EQ(tipos, (QList<int>{TipoCampo::Texto, TipoCampo::Texto, TipoCampo::Moneda,
                                 TipoCampo::Doble, TipoCampo::Largo}));
    // With two tables in FROM and grouping, no base table is reported and no rowid column is
    // added, although anadirRowid was true.
    EXPECT_EQ(dos.tablaBase, QString());
    EXPECT_EQ(dos.columnaRowid, -1);

    // SELECT ... INTO writes a new table, so it is classed as a modification with its target
    // named, and no rowid is added.
    const auto into =
        Traducir("SELECT Codigo, ImporteFactura INTO Copia FROM Movimientos WHERE Pagado", true);
    EXPECT_EQ(into.clase, SqlJet::Traduccion::Clase::Modificacion);
    EXPECT_EQ(into.tablaDestino, u"Copia"_s);
    EXPECT_EQ(into.columnaRowid, -1);
    EXPECT_EQ(into.columnas[1].tipoCampo, TipoCampo::Moneda);
}

// Each "?" is typed by what it meets, so that the layer binds money scaled, dates as ISO text
// and Yes/No as 0 or 1; the i-th "?" of the statement is bound at position i.
TEST(TraductorSql, Parametros) {
    // Lists the expected type of each "?" in statement order, plus a fragment the SQL must
    // contain. A type of 0 marks a parameter that nothing gives a type to, as a bare selected "?".
    struct Caso {
        const char* jet;
        QList<int> tipos;
        const char* fragmento;
    };
    // In the join case, the ON condition moves after SET, so the parameters are printed numbered
    // (?1, ?2) to keep their bind positions. The quoted '?1' is a text literal and is not counted,
    // which is why only two types are expected.
    const Caso casos[] = {
        {"SELECT Codigo FROM Movimientos WHERE Fecha > ? AND ImporteFactura >= ? AND Pagado = ? "
         "AND Concepto Like ?",
         {TipoCampo::Fecha, TipoCampo::Moneda, TipoCampo::SiNo, TipoCampo::Texto},
         "Fecha > ? AND ImporteFactura >= ? AND Pagado = ? AND jet_like(Concepto, ?)"},
        {"INSERT INTO Movimientos (Codigo, ImporteFactura) VALUES (?, ?)",
         {TipoCampo::Texto, TipoCampo::Moneda},
         "VALUES (?, ?)"},
        {"UPDATE Movimientos SET Retencion = ? WHERE ImporteFactura Between ? And ?",
         {TipoCampo::Moneda, TipoCampo::Moneda, TipoCampo::Moneda},
         "SET Retencion = ? WHERE ImporteFactura BETWEEN ? AND ?"},
        {"SELECT ImporteFactura * ?, ImporteFactura - ?, ? FROM Movimientos",
         {TipoCampo::Doble, TipoCampo::Moneda, 0},
         "ImporteFactura / 10000.0 * ? AS Expr1000, ImporteFactura - ? AS Expr1001, ? AS Expr1002"},
        // The join's condition goes after SET: the parameters keep their numbers.
        {"UPDATE Movimientos INNER JOIN ClientesProveedores ON Movimientos.NifClienteProveedor = ? "
         "SET Movimientos.Concepto = ? WHERE Concepto Like '?1'",
         {TipoCampo::Texto, TipoCampo::Texto},
         "SET Concepto = ?2 FROM main.\"ClientesProveedores\" AS ClientesProveedores WHERE "
         "Movimientos.NifClienteProveedor = ?1 AND jet_like(Movimientos.Concepto, '?1')"},
        {"SELECT Codigo FROM Movimientos WHERE (Contador Xor ?) = 0",
         {TipoCampo::Largo},
         "WHERE jet_xor(Contador, ?) = 0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.jet);
        const auto t = Traducir(c.jet);
        // Both sides are QList<int>, so the order of types must match the order of the "?" marks
        // exactly.
        EXPECT_EQ(t.parametros, c.tipos);
        // Only a fragment is checked, since the surrounding SELECT text is covered by the
        // Sentencias test.
        EXPECT_TRUE(t.sql.contains(QString::fromUtf8(c.fragmento))) << t.sql.toStdString();
    }
}

// Refusals carry the engine's numbers, so that the error reporter treats them as it expects.
TEST(TraductorSql, Errores) {
    // A null descripcion means only the number is checked for that case.
    struct Caso {
        const char* jet;
        long numero;
        const char* descripcion;
    };
    // The 3061 cases count unknown names without regard to case: NoExiste and noexiste count once,
    // and Otra makes the second, hence "Se esperaba 2". An unknown name in SET gives the same
    // number.
    const Caso casos[] = {
        {"SELECT Codigo FROM Movimientos WHERE Codigo = = 1", 3075,
         "Error de sintaxis (falta operador) en la expresión de consulta 'Codigo = = 1'."},
        {"SELECT Codigo FROM Movimientos WHERE Concepto = 'sin cerrar", 3075, nullptr},
        {"SELECT Len(Concepto, 2) FROM Movimientos", 3075, nullptr},
        {"SELECT Codigo FROM Movimientos WHERE Fecha > #31/31/2016#", 3075, nullptr},
        {"SELECT Codigo FROM NoHay", 3078,
         "El motor de base de datos no puede encontrar la tabla o consulta de entrada 'NoHay'. "
         "Asegúrese de que existe y que su nombre está escrito correctamente."},
        {"DELETE * FROM [Modulos  Empresariales]", 3078, nullptr},
        {"SELECT Codigo FROM Movimientos WHERE NoExiste = 1", 3061,
         "Pocos parámetros. Se esperaba 1."},
        {"SELECT Codigo FROM Movimientos WHERE NoExiste = 1 AND noexiste = 2 AND Otra = 3", 3061,
         "Pocos parámetros. Se esperaba 2."},
        {"UPDATE Movimientos SET NoExiste = 1", 3061, nullptr},
        {"SELECT Codigo FROM Movimientos, ClientesProveedores", 3079, nullptr},
        {"SELECT Codigo FROM", 3131, "Error de sintaxis en la cláusula FROM."},
        {"SELECT Codigo FROM Movimientos JOIN ClientesProveedores ON 1 = 1", 3131, nullptr},
        {"INSERT Movimientos (Codigo) VALUES ('1')", 3134,
         "Error de sintaxis en la instrucción INSERT INTO."},
        {"INSERT INTO Movimientos (Codigo, Fecha) VALUES ('1')", 3346, nullptr},
        {"INSERT INTO Movimientos (Nada) VALUES ('1')", 3127, nullptr},
        {"UPDATE Movimientos Codigo = 1", 3144, "Error de sintaxis en la instrucción UPDATE."},
        {"CREATE TABLE x (a TEXT)", 3129, nullptr},
        {"SELECT Codigo FROM Movimientos; SELECT 1", 3142, nullptr},
        {"SELECT Nada(Codigo) FROM Movimientos", 3085,
         "Función 'Nada' no definida en la expresión."},
        {"SELECT Codigo FROM Movimientos WHERE ImporteFactura = 'doce'", 3464, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.jet);
        // An exception that is not ErrorSistema is not caught here, so it reaches the test
        // framework and fails the test.
        try {
            Traducir(c.jet);
            // Reached only when the translation succeeds, which counts as a failure for every case
            // in this table.
            ADD_FAILURE() << "no error";
        } catch (const ErrorSistema& e) {
            EXPECT_EQ(e.numero(), c.numero) << e.descripcion().toStdString();
            // The message is compared only when the case gives one.
            if (c.descripcion) {
                EXPECT_EQ(e.descripcion(), QString::fromUtf8(c.descripcion));
            }
        }
    }
}

// Nesting is read up to a fixed depth and refused past it with the clause's syntax error, whatever
// nests: the reader must never run out of stack on a statement it is handed.
TEST(TraductorSql, ProfundidadMaxima) {
    // Builds n copies of a fragment, used to open and close the same nesting n times.
    const auto repetir = [](const char* texto, int n) {
        return QString::fromUtf8(texto).repeated(n);
    };
    struct Caso {
        const char* nombre;
        // std::function lets each case hold its own lambda under one member type.
        std::function<QString(int)> sentencia;
        long numero;
    };
    const Caso casos[] = {
        {"parentheses",
         [&](int n) -> QString {
             // Parentheses around a value, n deep, with the closing ones matching.
             return u"SELECT "_s + repetir("(", n) + u"1"_s + repetir(")", n);
         },
         3075},
        {"NOT",
         [&](int n) -> QString {
             return u"SELECT Codigo FROM Movimientos WHERE "_s + repetir("NOT ", n) + u"Pagado"_s;
         },
         3075},
        {"signs", [&](int n) -> QString { return u"SELECT "_s + repetir("- ", n) + u"1"_s; }, 3075},
        {"exponent signs", [&](int n) -> QString { return u"SELECT 2"_s + repetir("^-2", n); },
         3075},
        {"functions",
         [&](int n) -> QString {
             return u"SELECT "_s + repetir("Abs(", n) + u"1"_s + repetir(")", n);
         },
         3075},
        {"IN lists",
         [&](int n) -> QString {
             return u"SELECT "_s + repetir("1 IN (", n) + u"1"_s + repetir(")", n);
         },
         3075},
        {"subqueries",
         [&](int n) -> QString {
             // Each level opens a scalar subquery inside the previous one.
             return u"SELECT "_s + repetir("(SELECT ", n) + u"1"_s + repetir(")", n);
         },
         3075},
        {"EXISTS",
         [&](int n) -> QString {
             return u"SELECT Codigo FROM Movimientos WHERE "_s +
                    repetir("EXISTS (SELECT Codigo FROM Movimientos WHERE ", n) + u"True"_s +
                    repetir(")", n);
         },
         3075},
        {"joins in parentheses",
         [&](int n) -> QString {
             // Nesting inside FROM is refused with 3131, the FROM clause's syntax error shown in
             // the Errores test, rather than with 3075.
             return u"SELECT Codigo FROM "_s + repetir("(", n) + u"Movimientos"_s + repetir(")", n);
         },
         3131},
        {"subqueries in FROM",
         [&](int n) -> QString {
             return u"SELECT * FROM "_s + repetir("(SELECT * FROM ", n) + u"Movimientos"_s +
                    repetir(") AS t", n);
         },
         3131},
    };
    // A fresh catalogue is used with SqlJet::Traducir's default options, bypassing the helper.
    const CatalogoPrueba catalogo;
    const int limite = SqlJet::detalle::kProfundidadMaxima;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Exactly the limit must still translate, so the check also catches a limit that is off by
        // one on the strict side.
        EXPECT_NO_THROW(SqlJet::Traducir(c.sentencia(limite), catalogo));
        // One past the limit checks the boundary, and 10000 checks that a deep input is refused
        // rather than exhausting the stack.
        for (const int n : {limite + 1, 10000}) {
            try {
                SqlJet::Traducir(c.sentencia(n), catalogo);
                ADD_FAILURE() << "no error at " << n;
            } catch (const ErrorSistema& e) {
                EXPECT_EQ(e.numero(), c.numero) << e.descripcion().toStdString();
            }
        }
    }
}

// A chain of operators nests nothing but makes a tree as tall as the chain is long: it is read up
// to the tallest tree SQLite accepts and refused past it.
TEST(TraductorSql, AlturaMaxima) {
    // Returns a builder that appends n links to a starting statement. The captured pointers are
    // string literals, so they outlive the lambda.
    const auto cadena = [](const char* inicio, const char* eslabon) {
        return [=](int n) -> QString {
            return QString::fromUtf8(inicio) + QString::fromUtf8(eslabon).repeated(n);
        };
    };
    struct Caso {
        const char* nombre;
        std::function<QString(int)> sentencia; // with n links after the first value
        long numero;
    };
    // The ORDER BY case chains "* 2" onto the sort key, so the height limit also applies to
    // expressions in that clause.
    const Caso casos[] = {
        {"+", cadena("SELECT 1", "+1"), 3075},
        {"AND", cadena("SELECT Codigo FROM Movimientos WHERE Pagado", " AND Pagado"), 3075},
        {"OR", cadena("SELECT Codigo FROM Movimientos WHERE Pagado", " OR Pagado"), 3075},
        {"XOR", cadena("SELECT 1", " XOR 1"), 3075},
        {"&", cadena("SELECT 'a'", " & 'a'"), 3075},
        {"^", cadena("SELECT 2", "^2"), 3075},
        {"ORDER BY", cadena("SELECT Codigo FROM Movimientos ORDER BY Contador", " * 2"), 3075},
        {"joins",
         [](int n) -> QString {
             // Each join gets its own alias (c0, c1, ...) so the repeated table does not collide,
             // and ON True keeps the condition trivial.
             QString sql = u"SELECT Movimientos.Codigo FROM Movimientos"_s;
             for (int i = 0; i < n; ++i)
                 sql += u" INNER JOIN ClaseMovimientos AS c%1 ON True"_s.arg(i);
             return sql;
         },
         3131},
    };
    const CatalogoPrueba catalogo;
    const int limite = SqlJet::detalle::kAlturaMaxima;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The first value is one level; each link adds one.
        EXPECT_NO_THROW(SqlJet::Traducir(c.sentencia(limite - 1), catalogo));
        // A chain exactly at the limit is already too tall, and 20000 links must be refused
        // without exhausting the stack.
        for (const int n : {limite, 20000}) {
            try {
                SqlJet::Traducir(c.sentencia(n), catalogo);
                ADD_FAILURE() << "no error at " << n;
            } catch (const ErrorSistema& e) {
                EXPECT_EQ(e.numero(), c.numero) << e.descripcion().toStdString();
            }
        }
    }
}

// A NUL character inside a literal or a name would cut the statement where SQLite reads it: the
// translator refuses it as a syntax error.
TEST(TraductorSql, CaracterNulo) {
    const CatalogoPrueba catalogo;
    // A one-character string holding U+0000, inserted into each statement below.
    const QString nulo(QChar(u'\0'));
    // The NUL is placed inside a single-quoted text, a double-quoted text, bare after an operator,
    // inside a date literal, and inside an INSERT value.
    const QString casos[] = {
        u"SELECT Codigo FROM Movimientos WHERE Concepto = 'a"_s + nulo + u"b'"_s,
        u"SELECT Codigo FROM Movimientos WHERE Concepto = \"a"_s + nulo + u"\""_s,
        u"SELECT Codigo FROM Movimientos WHERE Concepto = "_s + nulo,
        u"SELECT Codigo FROM Movimientos WHERE Fecha = #1/2/2016"_s + nulo + u"#"_s,
        u"INSERT INTO Movimientos (Codigo) VALUES ('"_s + nulo + u"')"_s,
    };
    for (const QString& jet : casos) {
        SCOPED_TRACE(jet.toStdString());
        try {
            SqlJet::Traducir(jet, catalogo);
            ADD_FAILURE() << "no error";
        } catch (const ErrorSistema& e) {
            // Every one of these is refused with the expression syntax number.
            EXPECT_EQ(e.numero(), 3075) << e.descripcion().toStdString();
        }
    }
    // For a bracketed name and for DDL, the test checks only that an ErrorSistema is thrown, not
    // its number.
    EXPECT_THROW(
        SqlJet::Traducir(QString(u"SELECT ["_s + nulo + u"] FROM Movimientos"_s), catalogo),
        ErrorSistema);
    EXPECT_THROW(SqlJet::AnalizarDdl(QString(u"CREATE TABLE [a"_s + nulo + u"] (b TEXT)"_s)),
                 ErrorSistema);
}

// Two databases may each hold a table of the same name: each catalogue names its own.
TEST(TraductorSql, MismoNombreEnDosBases) {
    // Two catalogues, each given a table IGIC under a different schema, so the same statement can
    // resolve to either.
    CatalogoPrueba datos;
    CatalogoPrueba legal;
    datos.anadir(u"main"_s, u"IGIC"_s, {CampoPrueba("Epigrafe", TipoCampo::Texto, 10)});
    legal.anadir(u"legal"_s, u"IGIC"_s, {CampoPrueba("Epigrafe", TipoCampo::Texto, 10)});
    // The name is written in lower case, so the lookup must ignore case and print the catalogue's
    // own spelling.
    const auto jet = u"SELECT Epigrafe FROM [igic]"_s;
    // Both the schema and the quoted table name come from the catalogue the statement is
    // translated against.
    EXPECT_EQ(SqlJet::Traducir(jet, datos).sql, uR"(SELECT Epigrafe FROM main."IGIC" AS IGIC)"_s);
    EXPECT_EQ(SqlJet::Traducir(jet, legal).sql, uR"(SELECT Epigrafe FROM legal."IGIC" AS IGIC)"_s);
}
