#include "core/rutinas_fecha.h"

#include "platform/ui/reloj.h"

#include <gtest/gtest.h>

namespace {
QDateTime Dia(int anio, int mes, int dia) {
    return QDateTime(QDate(anio, mes, dia), QTime(12, 0));
}
} // namespace

// Dates carry their own year; numbers and month names take the current year.
TEST(DiasDelMes, CualquierValor) {
    const RelojFijo reloj(Dia(2016, 6, 15));
    struct Caso {
        QVariant mes;
        int dias;
    };
    const Caso casos[] = {
        {QStringLiteral("01-02-2016"), 29},
        {QStringLiteral("01-02-2015"), 28},
        {QStringLiteral("1/2/00"), 29},
        {QDate(2015, 2, 1), 28},
        {QDateTime(QDate(1900, 2, 1), QTime(0, 0)), 28},
        {2, 29},
        {4.4, 30},
        {12.6, 0}, // rounds to 13
        {13, 0},
        {-1, 0},
        {0, 0},
        {QStringLiteral("2"), 29},
        {QStringLiteral("February"), 29},
        {QStringLiteral("feb"), 29},
        {QStringLiteral("Sept"), 30},
        {QStringLiteral("dec"), 31},
        {QStringLiteral("Ene"), 0}, // Spanish names are not read
        {QStringLiteral("Fe"), 0},
        {QStringLiteral(""), 0},
        {QVariant(), 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes.toString().toStdString());
        EXPECT_EQ(DiasDelMes(c.mes), c.dias);
    }
}

TEST(DiasDelMes, HoyYElAnioActual) {
    RelojFijo reloj(Dia(2015, 2, 10));
    EXPECT_EQ(DiasDelMes(), 28);
    EXPECT_EQ(DiasDelMes(2), 28);
    EXPECT_EQ(DiasDelMes(QStringLiteral("Feb")), 28);
    reloj.poner(Dia(2016, 2, 10));
    EXPECT_EQ(DiasDelMes(), 29);
    EXPECT_EQ(DiasDelMes(QStringLiteral("Feb")), 29);
    EXPECT_EQ(DiasDelMes(QDate(2015, 2, 28)), 28);
}

// A quarter's days by the months of its year: 2016 is a leap year.
TEST(DiasDelTrimestre, PorLosMesesDelAnio) {
    struct Caso {
        int anio, trimestre, dias;
    };
    const Caso casos[] = {{2016, 1, 91}, {2016, 2, 91}, {2016, 3, 92},
                          {2016, 4, 92}, {2015, 1, 90}, {2017, 1, 90}};
    for (const Caso& c : casos)
        EXPECT_EQ(DiasDelTrimestre(c.anio, c.trimestre), c.dias) << c.anio << " " << c.trimestre;
}

TEST(EsBisiesto, CualquierValor) {
    const RelojFijo reloj(Dia(2015, 6, 15));
    struct Caso {
        QVariant anio;
        bool bisiesto;
    };
    const Caso casos[] = {
        {2016, true},
        {2015, false},
        {2000, true},
        {1900, false},
        {4, true},   // 2004
        {0, true},   // 2000
        {29, false}, // 2029
        {96, true},  // 1996
        {30, false}, // 1930
        {100, false},
        {-1, false},
        {10000, false},
        {2016.0, true},
        {QStringLiteral("2016"), true},
        {QStringLiteral("29-02-2016"), true},
        {QDate(2012, 5, 1), true},
        {QStringLiteral("bisiesto"), false},
        {QVariant(), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.anio.toString().toStdString());
        EXPECT_EQ(EsBisiesto(c.anio), c.bisiesto);
    }
}
