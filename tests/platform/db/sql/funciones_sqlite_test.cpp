#include "catalogo_prueba.h"
#include "platform/db/sql/funciones_sqlite.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

int Signo(int n) {
    return (n > 0) - (n < 0);
}

} // namespace

// The collation ES: without regard to case, Spanish letters included; accents apart.
TEST(ColacionEs, Compara) {
    struct Caso {
        const char* a;
        const char* b;
        int signo;
    };
    const Caso casos[] = {
        {"peña", "PEÑA", 0},
        {"Peña", "pena", 1},
        {"ÁRBOL", "árbol", 0},
        {"árbol", "arbol", 1},
        {"ç", "Ç", 0},
        {"ü", "Ü", 0},
        {"n", "ñ", -1},
        {"ñ", "o", -1},
        {"nz", "ña", -1},
        {"a", "á", -1},
        {"á", "b", -1},
        {"u", "ú", -1},
        {"ú", "ü", -1},
        {"ü", "v", -1},
        {"c", "ç", -1},
        {"ç", "d", -1},
        {"ABC", "abd", -1},
        {"abc", "ab", 1},
        {"", "a", -1},
        {"_", "Z", -1},
        {"10", "9", -1},
        {"a b", "ab", -1},
        {"2016-02-01", "2016-02-01 10:00:00", -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(Signo(SqlJet::CompararEs(c.a, c.b)), c.signo);
        EXPECT_EQ(Signo(SqlJet::CompararEs(c.b, c.a)), -c.signo);
    }
}

// The same rule as SQLite applies it: ORDER BY, equality and a unique index.
TEST(ColacionEs, EnSqlite) {
    const CatalogoPrueba catalogo;
    BaseMemoria base(catalogo);
    base.sql(u"CREATE TABLE Palabras (P TEXT COLLATE ES)"_s);
    const QStringList desordenadas = {u"oso"_s,   u"Uva"_s,  u"ça"_s,    u"Ñu"_s,   u"árbol"_s,
                                      u"único"_s, u"nube"_s, u"Arco"_s,  u"über"_s, u"pena"_s,
                                      u"cz"_s,    u"Peña"_s, u"abeto"_s, u"vaca"_s, u"1"_s};
    for (const QString& p : desordenadas)
        base.sql(u"INSERT INTO Palabras VALUES ('"_s + p + u"')"_s);
    QStringList ordenadas;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(base.db, "SELECT P FROM Palabras ORDER BY P", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        ordenadas.append(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    EXPECT_EQ(ordenadas, (QStringList{u"1"_s, u"abeto"_s, u"Arco"_s, u"árbol"_s, u"cz"_s, u"ça"_s,
                                      u"nube"_s, u"Ñu"_s, u"oso"_s, u"pena"_s, u"Peña"_s, u"Uva"_s,
                                      u"único"_s, u"über"_s, u"vaca"_s}));
    EXPECT_EQ(base.valor(u"SELECT count(*) FROM Palabras WHERE P = 'PEÑA'"_s).toInt(), 1);
    // A unique index takes "peña" and "PEÑA" for the same key, as the engine did.
    base.sql(u"CREATE UNIQUE INDEX Unica ON Palabras (P)"_s);
    EXPECT_NE(
        sqlite3_exec(base.db, "INSERT INTO Palabras VALUES ('PEÑA')", nullptr, nullptr, nullptr),
        SQLITE_OK);
    EXPECT_EQ(
        sqlite3_exec(base.db, "INSERT INTO Palabras VALUES ('PENAS')", nullptr, nullptr, nullptr),
        SQLITE_OK);
}

// Like with the engine's wildcards, case ignored the Spanish way, accents kept.
TEST(Like, Comodines) {
    struct Caso {
        const char* texto;
        const char* patron;
        bool coincide;
    };
    const Caso casos[] = {
        {"Peña", "pe?a", true},
        {"Peña", "PEÑA", true},
        {"Pena", "peña", false},
        {"Peña", "p*", true},
        {"Peña", "*a", true},
        {"Peña", "*e*ñ*", true},
        {"Peña", "pe*x", false},
        {"", "*", true},
        {"", "?", false},
        {"abc", "a?", false},
        {"A123", "A###", true},
        {"A12B", "A###", false},
        {"b", "[a-c]", true},
        {"ñ", "[a-z]", true},
        {"Á", "[a-c]", true},
        {"d", "[a-c]", false},
        {"d", "[!a-c]", true},
        {"b", "[!a-c]", false},
        {"x", "[xyz]", true},
        {"*", "[*]", true},
        {"a*b", "a[*]b", true},
        {"axb", "a[*]b", false},
        {"a?b", "a[?]b", true},
        {"#1", "[#]#", true},
        {"mississippi", "*sip*", true},
        {"mississippi", "m*iss*pi", true},
        {"Niño", "ni[ñn]o", true},
        {"[", "[", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " Like " + c.patron);
        EXPECT_EQ(SqlJet::CoincideLike(c.texto, c.patron), c.coincide);
    }
}

// Val reads the leading number the way VB does.
TEST(FuncionesSqlite, Val) {
    struct Caso {
        const char* texto;
        double valor;
    };
    const Caso casos[] = {
        {"12.5abc", 12.5}, {" 1 2 3", 123}, {"-7", -7},   {"1,5", 1},   {"abc", 0},   {"", 0},
        {".5", 0.5},       {"1e3x", 1000},  {"&H1F", 31}, {"&O17", 15}, {"2D2", 200}, {"+.", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_DOUBLE_EQ(SqlJet::ValorVal(QString::fromUtf8(c.texto)), c.valor);
    }
}

// The functions as the translation calls them, with the field type where it matters.
TEST(FuncionesSqlite, ConversionesYFormatos) {
    const CatalogoPrueba catalogo;
    BaseMemoria base(catalogo);
    struct Caso {
        const char* sql;
        QVariant esperado;
    };
    const Caso casos[] = {
        // Money goes to Format exactly, however large.
        {"SELECT jet_format(9223372036854775807, '#,##0.00', 5)", u"922.337.203.685.477,58"_s},
        {"SELECT jet_format('2016-02-01 10:05:00', 'dd/mm/yyyy hh:nn', 8)", u"01/02/2016 10:05"_s},
        {"SELECT jet_format(1, 'Yes/No', 1)", u"Sí"_s},
        {"SELECT jet_format('1.234,5', '0.00', 10)", u"1234,50"_s},
        {"SELECT jet_format(NULL, '0.00', 7)", QVariant()},
        {"SELECT jet_texto(-5, 5)", u"-0,0005"_s},
        {"SELECT jet_texto(0.1, 7)", u"0,1"_s},
        {"SELECT jet_texto('1899-12-30 08:00:00', 8)", u"8:00:00"_s},
        {"SELECT jet_moneda(0.00005)", qint64(1)},
        {"SELECT jet_moneda(-0.00005)", qint64(-1)},
        {"SELECT jet_moneda('1.234,56')", qint64(12345600)},
        {"SELECT jet_cdbl('12,5')", 12.5},
        {"SELECT jet_clng(-2.5)", qint64(-2)},
        {"SELECT jet_clng(3.5)", qint64(4)},
        {"SELECT jet_round(-2.5)", -2.0},
        {"SELECT jet_round(1.005, 2)", 1.0},
        {"SELECT jet_round(1.0051, 2)", 1.01},
        {"SELECT jet_instr(3, 'abcABC', 'a')", qint64(4)},
        {"SELECT jet_instr(1, 'abcABC', 'C', 0)", qint64(6)},
        {"SELECT jet_instr(9, 'abc', '')", qint64(0)},
        {"SELECT jet_string(3, 65)", u"AAA"_s},
        {"SELECT jet_right('abc', 0) || '|' || jet_right('abc', 5)", u"|abc"_s},
        {"SELECT jet_ucase('ñandú çà') || jet_lcase('ÑÜ')", u"ÑANDÚ ÇÀñü"_s},
        {"SELECT jet_cdate('05/02/2016')", u"2016-02-05"_s},
        {"SELECT jet_cdate(42401.5)", u"2016-02-01 12:00:00"_s},
        {"SELECT jet_fechaserie(16, 2, 30)", u"2016-03-01"_s},
        // A fractional month or day rounds halves to the even one, as integer conversions do.
        {"SELECT jet_fechaserie(2016, 2.5, 1)", u"2016-02-01"_s},
        {"SELECT jet_fechaserie(2016, 3.5, 1)", u"2016-04-01"_s},
        {"SELECT jet_fechaserie(2016, 1, 2.5)", u"2016-01-02"_s},
        {"SELECT jet_fechaserie(2016, 1, 1.5)", u"2016-01-02"_s},
        {"SELECT jet_moneda(-922337203685477)", qint64(-9223372036854770000)},
        {"SELECT jet_moneda('-922337203685477,5808')", qint64(INT64_MIN)},
        {"SELECT jet_dateadd('yyyy', 1, '2016-02-29')", u"2017-02-28"_s},
        {"SELECT jet_datediff('yyyy', '2015-12-31', '2016-01-01')", qint64(1)},
        {"SELECT jet_datediff('ww', '2016-02-06', '2016-02-07')", qint64(1)},
        {"SELECT jet_first(x) || jet_last(x) FROM (SELECT 'a' AS x UNION ALL SELECT 'b' UNION ALL "
         "SELECT 'c')",
         u"ac"_s},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(base.valor(QString::fromUtf8(c.sql)), c.esperado);
    }
}

// A value that cannot be converted stops the statement, as the engine's conversion error did.
TEST(FuncionesSqlite, ErrorDeConversion) {
    const CatalogoPrueba catalogo;
    BaseMemoria base(catalogo);
    for (const char* sql :
         {"SELECT jet_moneda('doce')", "SELECT jet_moneda(922337203685478)",
          "SELECT jet_moneda(-9223372036854775808)", "SELECT jet_moneda(-922337203685478)",
          "SELECT jet_cdbl('1x')", "SELECT jet_cdate('31/02/2016')", "SELECT jet_cdate(1e19)",
          "SELECT jet_cdate(9.3e18)", "SELECT jet_cdate(-1e19)", "SELECT jet_cdate(2958466)",
          "SELECT jet_fechaserie(2016, 1e19, 1)", "SELECT jet_fechaserie(9999, 12, 32)",
          "SELECT jet_dateadd('m', 1e19, '2016-01-01')",
          "SELECT jet_dateadd('yyyy', 8000, "
          "'2016-01-01')"}) {
        SCOPED_TRACE(sql);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(base.db, sql, nullptr, nullptr, &error), SQLITE_ERROR);
        EXPECT_STREQ(error, "No coinciden los tipos de datos en la expresión de criterios.");
        sqlite3_free(error);
    }
}
