#include "platform/text/formato.h"

#include <gtest/gtest.h>

// Numbers are shown the Spanish way whatever the machine's locale.
TEST(Formato, Numeros) {
    struct Caso {
        double valor;
        const char* patron;
        const char* esperado;
    };
    const Caso casos[] = {
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {-1234567.891, "#,##0.00", "-1.234.567,89"},
        {0, "#,##0.00", "0,00"},
        {0.5, "#,##0", "1"},
        {-0.4, "#,##0", "0"},
        {999.995, "#,##0.00", "1.000,00"},
        {2.345, "0.00", "2,35"},
        {1.005, "0.00", "1,01"},
        {-2.345, "0.00", "-2,35"},
        {1234, "0", "1234"},
        {7, "000", "007"},
        {0.5, "#.00", ",50"},
        {12.3456, "0.0#", "12,35"},
        {12.3, "0.0#", "12,3"},
        {0.165, "0.00%", "16,50%"},
        {1234.5, "Standard", "1.234,50"},
        {1234.5, "Currency", "1.234,50 €"},
        {1234.5, "", "1234,5"},
        {-5, "#,##0.00;(#,##0.00)", "(5,00)"},
        {0, "#,##0.00;-#,##0.00;\"cero\"", "cero"},
        {1e15, "#,##0", "1.000.000.000.000.000"},
        {25, "\\T0", "T25"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.patron);
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(FormatearNumero(c.valor, QString::fromUtf8(c.patron)), QString::fromUtf8(c.esperado));
    }
}

TEST(Formato, ImportesExactos) {
    const Importe grande = Importe::desdeTexto(u"922337203685477.5807").value();
    EXPECT_EQ(FormatearImporte(grande, u"#,##0.00"), "922.337.203.685.477,58");
    EXPECT_EQ(ImporteConMiles(Importe::desdeTexto(u"-0.005").value()), "-0,01");
    EXPECT_EQ(ImporteConMiles(Importe::desdeTexto(u"-0.004").value()), "0,00");
}

// Typed numbers: "." between thousands, "," before decimals; and back again.
TEST(Formato, LeerNumeros) {
    struct Caso {
        const char* texto;
        std::optional<double> valor;
    };
    const Caso casos[] = {
        {"1.234.567,89", 1234567.89}, {"-12,5", -12.5}, {" 3 ", 3}, {",5", 0.5},
        {"1234", 1234},               {"+7,", 7},       {"", std::nullopt},
        {"12,3,4", std::nullopt},     {"1,2.3", std::nullopt}, {"abc", std::nullopt},
        {"-", std::nullopt},          {"1e5", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto v = LeerNumero(QString::fromUtf8(c.texto));
        ASSERT_EQ(v.has_value(), c.valor.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.valor);
        }
    }
    EXPECT_EQ(LeerImporte(u"1.234.567,89")->texto(), "1234567.89");
    EXPECT_EQ(ImporteConMiles(*LeerImporte(FormatearNumero(1234567.891, u"#,##0.00"))),
              "1.234.567,89");
}

TEST(Formato, Fechas) {
    const QDateTime momento(QDate(2016, 2, 1), QTime(9, 5, 7));
    struct Caso {
        const char* patron;
        const char* esperado;
    };
    const Caso casos[] = {
        {"dd-mm-yyyy", "01-02-2016"},
        {"d/m/yy", "1/2/16"},
        {"Short Date", "01/02/2016"},
        {"Long Date", "lunes, 1 de febrero de 2016"},
        {"dddd d mmmm", "lunes 1 febrero"},
        {"ddd mmm", "lun feb"},
        {"hh:mm:ss", "09:05:07"},
        {"yyyymmddhhnnss", "20160201090507"},
        {"\\D\\ia dd", "Dia 01"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.patron);
        EXPECT_EQ(FormatearFecha(momento, QString::fromUtf8(c.patron)), QString::fromUtf8(c.esperado));
    }
    EXPECT_EQ(TextoFecha(QDate(2016, 12, 31)), "31-12-2016");
    EXPECT_EQ(FormatearFecha(QDate(), u"dd-mm-yyyy"), "");
}

TEST(Formato, LeerFechas) {
    struct Caso {
        const char* texto;
        QDate fecha;
    };
    const Caso casos[] = {
        {"01-02-2016", QDate(2016, 2, 1)}, {"1/2/16", QDate(2016, 2, 1)},
        {"31-12", QDate(2016, 12, 31)},    {"29-02-28", QDate(2028, 2, 29)},
        {"29-02-29", QDate()},
        {"15.06.30", QDate(1930, 6, 15)},  {"15-06-99", QDate(1999, 6, 15)},
        {"30-02-2016", QDate()},           {"1-13-2016", QDate()},
        {"01-02-016", QDate()},            {"abc", QDate()},
        {"", QDate()},                     {"01--2016", QDate()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto f = LeerFecha(QString::fromUtf8(c.texto), 2016);
        if (c.fecha.isValid()) {
            ASSERT_TRUE(f.has_value());
            EXPECT_EQ(*f, c.fecha);
        } else {
            EXPECT_FALSE(f.has_value());
        }
    }
}
