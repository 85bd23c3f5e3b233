#include "platform/text/fecha_serie.h"

#include <gtest/gtest.h>

TEST(FechaSerie, IdaYVuelta) {
    struct Caso {
        double serie;
        QDateTime fecha;
    };
    const Caso casos[] = {
        {0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {42400.5, QDateTime(QDate(2016, 1, 31), QTime(12, 0))},
        {42400.75, QDateTime(QDate(2016, 1, 31), QTime(18, 0))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.serie);
        EXPECT_EQ(FechaDesdeSerie(c.serie), c.fecha);
        EXPECT_DOUBLE_EQ(SerieDesdeFecha(c.fecha), c.serie);
    }
    // A fraction that rounds to a whole day is the next day at midnight.
    EXPECT_EQ(FechaDesdeSerie(42400.9999999999), QDateTime(QDate(2016, 2, 1), QTime(0, 0)));
    EXPECT_EQ(FechaDesdeSerie(42400.5, Qt::UTC).timeSpec(), Qt::UTC);
}
