#include "maintenance/registro_leido.h"

#include "platform/text/importe.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// A record read to be shown against the row stored now: any change of a value, however small to
// the eye, is a change; the same values read twice are not.
TEST(RegistroLeido, CompararValoresExactos) {
    const auto euros = [](const char* texto) {
        return QVariant::fromValue(*Importe::desdeTexto(QString::fromLatin1(texto)));
    };
    struct Caso {
        const char* que;
        QVariant mostrado;
        QVariant guardado;
        bool igual;
    };
    const Caso casos[] = {
        {"same text", QStringLiteral("Peña"), QStringLiteral("Peña"), true},
        {"case", QStringLiteral("Peña"), QStringLiteral("PEÑA"), false},
        {"trailing blank", QStringLiteral("Peña"), QStringLiteral("Peña "), false},
        {"Null and Null", QVariant(), QVariant(), true},
        {"Null and empty text", QVariant(), QString(), false},
        {"empty text and Null", QString(), QVariant(), false},
        {"whole number and decimal", 1, 1.0, false},
        {"money", euros("121.00"), euros("121.00"), true},
        {"money, a ten-thousandth", euros("121.00"), euros("121.0001"), false},
        {"date", QDate(2016, 2, 29), QDate(2016, 2, 29), true},
        {"date, a day", QDate(2016, 2, 29), QDate(2016, 3, 1), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const RegistroLeido mostrado(QVariantMap{{QStringLiteral("Codigo"), QStringLiteral("A1")},
                                                 {QStringLiteral("Valor"), c.mostrado}});
        const RegistroLeido guardado(QVariantMap{{QStringLiteral("Codigo"), QStringLiteral("A1")},
                                                 {QStringLiteral("Valor"), c.guardado}});
        EXPECT_EQ(mostrado == guardado, c.igual);
    }
    // A column more or less is a different row too.
    EXPECT_FALSE(RegistroLeido(QVariantMap{{QStringLiteral("Codigo"), QStringLiteral("A1")}}) ==
                 RegistroLeido(QVariantMap{{QStringLiteral("Codigo"), QStringLiteral("A1")},
                                           {QStringLiteral("Valor"), QVariant()}}));
    EXPECT_TRUE(RegistroLeido().vacio());
}

} // namespace
