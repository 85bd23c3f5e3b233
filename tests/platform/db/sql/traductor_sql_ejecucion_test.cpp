#include "catalogo_prueba.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Translated statements run on a real SQLite database stored as the layer stores it.
class TraduccionEjecutada : public ::testing::Test {
protected:
    void SetUp() override {
        base.jet(u"INSERT INTO Movimientos (Codigo, Contador, Fecha, Concepto, ImporteFactura, "
                 u"Pagado, NifClienteProveedor, ClaseMov) "
                 "VALUES ('001', 1, #2/1/2016#, 'Peña', 100.5, True, 'A1', 'F')"_s);
        base.jet(u"INSERT INTO Movimientos (Codigo, Contador, Fecha, Concepto, ImporteFactura, "
                 u"Pagado, NifClienteProveedor, ClaseMov) "
                 "VALUES ('001', 2, #3/15/2016 10:30#, 'pena', 0.0001, False, 'B2', 'Z')"_s);
        base.jet(u"INSERT INTO Movimientos (Codigo, Contador, Fecha, Concepto, ImporteFactura, "
                 u"Pagado, NifClienteProveedor, ClaseMov) "
                 "VALUES ('002', 3, #12/31/2016#, Null, 2000, -1, 'A1', Null)"_s);
        base.jet(
            u"INSERT INTO ClientesProveedores (Codigo, Nif, Nombre) VALUES ('001', 'A1', 'Álvarez')"_s);
        base.jet(
            u"INSERT INTO ClientesProveedores (Codigo, Nif, Nombre) VALUES ('002', 'A1', 'Otro')"_s);
        base.jet(
            u"INSERT INTO ClaseMovimientos (ClaseMov, DescripcionMov) VALUES ('F', 'Factura')"_s);
    }

    QStringList jet(const char* texto, const QVariantList& parametros = {}) {
        return base.jet(QString::fromUtf8(texto), parametros);
    }

    CatalogoPrueba catalogo;
    BaseMemoria base{catalogo};
};

// Money is stored in ten-thousandths and compared, summed and updated without leaving them.
TEST_F(TraduccionEjecutada, Moneda) {
    EXPECT_EQ(base.valor(u"SELECT group_concat(ImporteFactura) FROM Movimientos"_s).toString(),
              u"1005000,1,20000000"_s);
    EXPECT_EQ(jet("SELECT Contador FROM Movimientos WHERE ImporteFactura > 100 ORDER BY Contador"),
              (QStringList{u"1"_s, u"3"_s}));
    EXPECT_EQ(jet("SELECT Contador FROM Movimientos WHERE ImporteFactura = 0.0001"),
              QStringList{u"2"_s});
    EXPECT_EQ(jet("SELECT Contador FROM Movimientos WHERE ImporteFactura >= ?", {qint64(1005000)}),
              (QStringList{u"1"_s, u"3"_s}));
    EXPECT_EQ(jet("SELECT Sum(ImporteFactura), Avg(ImporteFactura), Max(ImporteFactura) FROM "
                  "Movimientos WHERE Codigo = '001'"),
              QStringList{u"1005001|50.25005|1005000"_s});

    // Rounding of a written amount: half away from zero at the ten-thousandth.
    jet("UPDATE Movimientos SET ImporteFactura = ImporteFactura + 0.5 WHERE Contador = 1");
    jet("UPDATE Movimientos SET ImporteFactura = ImporteFactura * 0.5, Retencion = -0.00005 WHERE "
        "Contador = 2");
    EXPECT_EQ(jet("SELECT ImporteFactura, Retencion FROM Movimientos WHERE Contador <= 2 ORDER BY "
                  "Contador"),
              (QStringList{u"1010000|<null>"_s, u"1|-1"_s}));

    // INSERT ... SELECT scales what it copies into money, and reads a Spanish text written there.
    jet("INSERT INTO ClientesProveedores (Codigo, Nif, VolumenVentas) "
        "SELECT Codigo, 'T', Sum(ImporteFactura) * 2 FROM Movimientos GROUP BY Codigo");
    jet("UPDATE ClientesProveedores SET VolumenVentas = '1.234,56' WHERE Codigo = '001' AND Nif = "
        "'A1'");
    EXPECT_EQ(jet("SELECT Codigo, Nif, VolumenVentas FROM ClientesProveedores WHERE Nif <> 'X' "
                  "ORDER BY Codigo, Nif"),
              (QStringList{u"001|A1|12345600"_s, u"001|T|2020002"_s, u"002|A1|<null>"_s,
                           u"002|T|40000000"_s}));
}

// Dates are ISO text: literals are month first, parts and text forms as the engine gives them.
TEST_F(TraduccionEjecutada, Fechas) {
    EXPECT_EQ(jet("SELECT Fecha FROM Movimientos ORDER BY Fecha"),
              (QStringList{u"2016-02-01"_s, u"2016-03-15 10:30:00"_s, u"2016-12-31"_s}));
    EXPECT_EQ(jet("SELECT Contador FROM Movimientos WHERE Fecha Between #2/1/16# And #3/15/2016#"),
              QStringList{u"1"_s});
    EXPECT_EQ(jet("SELECT Contador FROM Movimientos WHERE Fecha > ?", {u"2016-03-15"_s}),
              (QStringList{u"2"_s, u"3"_s}));
    EXPECT_EQ(jet("SELECT Year(Fecha), Month(Fecha), Day(Fecha), Weekday(Fecha), Mid(Fecha, 4, 2), "
                  "Fecha & '' "
                  "FROM Movimientos WHERE Contador = 2"),
              QStringList{u"2016|3|15|3|03|15/03/2016 10:30:00"_s});
    EXPECT_EQ(jet("SELECT DateSerial(2016, 13, 0), DateAdd('m', 1, #1/31/2016#), DateAdd('d', -1, "
                  "Fecha), "
                  "DateDiff('m', #12/31/2015#, Fecha), DateDiff('d', #1/1/2016#, Fecha), Fecha + 1 "
                  "FROM Movimientos WHERE Contador = 1"),
              QStringList{u"2016-12-31|2016-02-29|2016-01-31|2|31|2016-02-02"_s});
}

// Yes/No is stored 0/1 but read with the engine's True of -1.
TEST_F(TraduccionEjecutada, SiNo) {
    EXPECT_EQ(base.valor(u"SELECT group_concat(Pagado) FROM Movimientos"_s).toString(), u"1,0,1"_s);
    struct Caso {
        const char* condicion;
        const char* contadores;
    };
    const Caso casos[] = {
        {"Pagado = -1", "1,3"}, {"Pagado <> 0", "1,3"},  {"Pagado = True", "1,3"},
        {"Not Pagado", "2"},    {"Pagado = False", "2"}, {"Pagado", "1,3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.condicion);
        const QStringList filas =
            base.jet(u"SELECT Contador FROM Movimientos WHERE "_s + QString::fromUtf8(c.condicion) +
                     u" ORDER BY Contador"_s);
        EXPECT_EQ(filas.join(u','), QString::fromUtf8(c.contadores));
    }
    EXPECT_EQ(jet("SELECT Sum(Pagado), Pagado & '' FROM Movimientos WHERE Contador = 1"),
              QStringList{u"-1|-1"_s});
}

// "&" takes a Null for an empty text, "+" between texts gives Null.
TEST_F(TraduccionEjecutada, NulosEnTextos) {
    EXPECT_EQ(jet("SELECT Codigo & '-' & Concepto, Codigo + '-' + Concepto, Nz(Concepto, '?'), "
                  "IsNull(Concepto) "
                  "FROM Movimientos WHERE Contador = 3"),
              QStringList{u"002-|<null>|?|1"_s});
    // A branch or default that is no date or amount turns the other into text.
    EXPECT_EQ(
        jet("SELECT IIf(Contador = 3, '', Fecha), Nz(Retencion, ''), Nz(Fecha), Nz(Retencion) "
            "FROM Movimientos WHERE Contador <= 2 ORDER BY Contador"),
        (QStringList{u"01/02/2016||01/02/2016|0"_s,
                     u"15/03/2016 10:30:00||15/03/2016 10:30:00|0"_s}));
}

// Like and equality of texts ignore case, Spanish letters included, and keep accents apart.
TEST_F(TraduccionEjecutada, TextosEnEspanol) {
    EXPECT_EQ(jet("SELECT Contador FROM Movimientos WHERE Concepto = 'PEÑA'"), QStringList{u"1"_s});
    EXPECT_EQ(jet("SELECT Contador FROM Movimientos WHERE Concepto Like 'PE?A' ORDER BY Contador"),
              (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(jet("SELECT Contador FROM Movimientos WHERE Concepto Like '*Ñ*'"),
              QStringList{u"1"_s});
    EXPECT_EQ(jet("SELECT Contador FROM Movimientos WHERE UCase(Concepto) = 'PEÑA' AND Trim(' ' & "
                  "Concepto) = 'peña'"),
              QStringList{u"1"_s});
    EXPECT_EQ(
        jet("SELECT UCase(Concepto), LCase(Nombre) FROM Movimientos INNER JOIN ClientesProveedores "
            "ON Movimientos.Codigo = ClientesProveedores.Codigo WHERE Movimientos.Contador = 1"),
        QStringList{u"PEÑA|álvarez"_s});
}

// TOP, DISTINCTROW and nested joins give the rows the engine gives.
TEST_F(TraduccionEjecutada, FormasDeConsulta) {
    EXPECT_EQ(jet("SELECT TOP 2 Contador FROM Movimientos ORDER BY ImporteFactura DESC"),
              (QStringList{u"3"_s, u"1"_s}));
    // Two suppliers share the NIF "A1": the join doubles the entries, DISTINCTROW does not.
    EXPECT_EQ(jet("SELECT Movimientos.Contador FROM Movimientos INNER JOIN ClientesProveedores "
                  "ON Movimientos.NifClienteProveedor = ClientesProveedores.Nif")
                  .size(),
              4);
    EXPECT_EQ(jet("SELECT DISTINCTROW Movimientos.Contador FROM Movimientos INNER JOIN "
                  "ClientesProveedores "
                  "ON Movimientos.NifClienteProveedor = ClientesProveedores.Nif ORDER BY "
                  "Movimientos.Contador"),
              (QStringList{u"1"_s, u"3"_s}));
    EXPECT_EQ(
        jet("SELECT Movimientos.Contador, Nombre, DescripcionMov FROM (Movimientos INNER JOIN "
            "ClientesProveedores ON (Movimientos.Codigo = ClientesProveedores.Codigo AND "
            "Movimientos.NifClienteProveedor = ClientesProveedores.Nif)) LEFT JOIN "
            "ClaseMovimientos ON "
            "Movimientos.ClaseMov = ClaseMovimientos.ClaseMov ORDER BY Movimientos.Contador"),
        (QStringList{u"1|Álvarez|Factura"_s, u"3|Otro|<null>"_s}));
    EXPECT_EQ(
        jet("SELECT Codigo, Count(*), (SELECT Count(*) FROM ClientesProveedores WHERE "
            "ClientesProveedores.Codigo = Movimientos.Codigo) FROM Movimientos GROUP BY Codigo"),
        (QStringList{u"001|2|1"_s, u"002|1|1"_s}));
    jet("DELETE ClientesProveedores.* FROM ClientesProveedores INNER JOIN Movimientos ON "
        "ClientesProveedores.Codigo = Movimientos.Codigo WHERE Movimientos.Concepto Is Null");
    EXPECT_EQ(jet("SELECT Nombre FROM ClientesProveedores"), QStringList{u"Álvarez"_s});
}

// Functions over numbers and texts.
TEST_F(TraduccionEjecutada, Funciones) {
    EXPECT_EQ(jet("SELECT Format(ImporteFactura, '#,##0.00'), Format(Fecha, 'dd-mm-yyyy'), "
                  "CStr(ImporteFactura), "
                  "Val(' 12.5abc'), Str(7), Round(2.5), Round(3.5), Round(2.345, 2), CLng(2.5), "
                  "Int(-2.5), Fix(-2.5) "
                  "FROM Movimientos WHERE Contador = 1"),
              QStringList{u"100,50|01-02-2016|100,5|12.5| 7|2.0|4.0|2.34|2|-3.0|-2.0"_s});
    EXPECT_EQ(jet("SELECT Right('000000000' & Contador, 9), Left(Concepto, 2), Len(Concepto), "
                  "InStr(Concepto, 'Ñ'), "
                  "String(3, '0') & Space(2) & '|', 7 \\ 2, 7 Mod 3, 2 ^ 10, 7 / 2, IIf(Pagado, "
                  "'Sí', 'No') "
                  "FROM Movimientos WHERE Contador = 1"),
              QStringList{u"000000001|Pe|4|3|000  ||3|1|1024.0|3.5|Sí"_s});
    // Between whole numbers the logical operators work bit by bit.
    EXPECT_EQ(
        jet("SELECT Contador Xor 6, Contador Xor Null, (Contador Xor 1) Xor 1, Contador And 6, "
            "Contador Or 4 FROM Movimientos WHERE Contador = 3"),
        QStringList{u"5|<null>|3|2|7"_s});
}

// Round gives the decimal a person expects, not the binary value next to it.
TEST_F(TraduccionEjecutada, RedondeoDecimal) {
    struct Caso {
        const char* jet;
        double esperado;
    };
    const Caso casos[] = {
        {"Round(0.1 + 0.2, 2)", 0.3},
        {"Int(Round(4.35 * 100, 0))", 435},
        {"Round(1.1 * 3, 1)", 3.3},
        {"Round(1.005, 2)", 1.0}, // halves to even
        {"Round(1.015, 2)", 1.02},
        {"Round(-2.675, 2)", -2.68},
        {"Round(2.5)", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.jet);
        const QString jet =
            u"SELECT "_s + QString::fromUtf8(c.jet) + u" FROM Movimientos WHERE Contador = 1"_s;
        const QString sql = SqlJet::Traducir(jet, catalogo).sql;
        EXPECT_EQ(base.valor(sql), QVariant(c.esperado));
    }
}

// A number that is no date stops the statement with the conversion error, however large.
TEST_F(TraduccionEjecutada, SerieFueraDeFechas) {
    for (const char* valor : {"1e19", "3000000", "2958466", "-657435", "9.3e18"}) {
        SCOPED_TRACE(valor);
        const QString actualizar = u"UPDATE Movimientos SET PorcentajeIva1 = "_s +
                                   QString::fromLatin1(valor) + u" WHERE Contador = 1"_s;
        base.sql(actualizar);
        const QByteArray sql = SqlJet::Traducir(u"SELECT Year(PorcentajeIva1) FROM Movimientos "
                                                u"WHERE Contador = 1"_s,
                                                catalogo)
                                   .sql.toUtf8();
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(base.db, sql.constData(), nullptr, nullptr, &error), SQLITE_ERROR);
        EXPECT_STREQ(error, "No coinciden los tipos de datos en la expresión de criterios.");
        sqlite3_free(error);
    }
    base.sql(u"UPDATE Movimientos SET PorcentajeIva1 = 2958465.5 WHERE Contador = 1"_s);
    EXPECT_EQ(jet("SELECT Year(PorcentajeIva1), Hour(PorcentajeIva1) FROM Movimientos WHERE "
                  "Contador = 1"),
              QStringList{u"9999|12"_s});
    // Before the origin the integer part is the day, the fraction the time from its midnight.
    base.sql(u"UPDATE Movimientos SET PorcentajeIva1 = -1.25 WHERE Contador = 1"_s);
    EXPECT_EQ(jet("SELECT CDate(PorcentajeIva1) FROM Movimientos WHERE Contador = 1"),
              QStringList{u"1899-12-29 06:00:00"_s});
}

// Scaled literals and the column collation leave the indexes usable.
TEST_F(TraduccionEjecutada, UsaLosIndices) {
    base.sql(u"CREATE INDEX Importes ON Movimientos (ImporteFactura)"_s);
    base.sql(u"CREATE INDEX Conceptos ON Movimientos (Concepto)"_s);
    for (const char* jet : {"SELECT Contador FROM Movimientos WHERE ImporteFactura > 100.5",
                            "SELECT Contador FROM Movimientos WHERE Concepto = 'PEÑA'",
                            "SELECT Contador FROM Movimientos WHERE Concepto Between 'a' And ?"}) {
        SCOPED_TRACE(jet);
        sqlite3_stmt* st = nullptr;
        const QByteArray sql =
            ("EXPLAIN QUERY PLAN " + SqlJet::Traducir(QString::fromUtf8(jet), catalogo).sql)
                .toUtf8();
        ASSERT_EQ(sqlite3_prepare_v2(base.db, sql.constData(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(base.db);
        QString detalle;
        while (sqlite3_step(st) == SQLITE_ROW)
            detalle += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        EXPECT_TRUE(detalle.contains(u"USING INDEX"_s)) << detalle.toStdString();
    }
}
