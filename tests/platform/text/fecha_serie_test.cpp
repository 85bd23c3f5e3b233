#include "platform/text/fecha_serie.h"

#include <cmath>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The machine's time zone for one test, put back afterwards.
class ZonaHoraria {
public:
    explicit ZonaHoraria(const char* zona)
        : anterior_(qgetenv("TZ")), habia_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zona);
        tzset();
    }
    ~ZonaHoraria() {
        if (habia_)
            qputenv("TZ", anterior_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray anterior_;
    bool habia_;
};

} // namespace

TEST(FechaSerie, IdaYVuelta) {
    struct Caso {
        double serie;
        QDate dia;
        QTime hora;
    };
    const Caso casos[] = {
        {0, QDate(1899, 12, 30), QTime(0, 0)},
        {42400.5, QDate(2016, 1, 31), QTime(12, 0)},
        {42400.75, QDate(2016, 1, 31), QTime(18, 0)},
        // Before the origin: the integer part is the day, the fraction the time from its midnight.
        {-1.25, QDate(1899, 12, 29), QTime(6, 0)},
        {-1, QDate(1899, 12, 29), QTime(0, 0)},
        {-2.75, QDate(1899, 12, 28), QTime(18, 0)},
        {-36522.5, QDate(1800, 1, 1), QTime(12, 0)},
        // The first and the last day that have a serial.
        {-657434, QDate(100, 1, 1), QTime(0, 0)},
        {-657434.5, QDate(100, 1, 1), QTime(12, 0)},
        {2958465.75, QDate(9999, 12, 31), QTime(18, 0)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.serie);
        const QDateTime f = FechaDesdeSerie(c.serie);
        ASSERT_TRUE(f.isValid());
        EXPECT_EQ(f.date(), c.dia);
        EXPECT_EQ(f.time(), c.hora);
        EXPECT_DOUBLE_EQ(SerieDesdeFecha(f), c.serie);
    }
    // A fraction that rounds to a whole day is the next day at midnight.
    EXPECT_EQ(FechaDesdeSerie(42400.9999999999).date(), QDate(2016, 2, 1));
    EXPECT_EQ(FechaDesdeSerie(42400.9999999999).time(), QTime(0, 0));
}

// Outside the years 100 to 9999, or no number at all: no date, never a corrupted one.
TEST(FechaSerie, FueraDeLasFechas) {
    const double infinito = std::numeric_limits<double>::infinity();
    for (const double serie :
         {3000000.0, 2958466.0, 2958465.999999999, -657435.0, -657435.5, 1e19, 9.3e18,
          9223372036854775808.0, -1e19, infinito, -infinito, std::nan("")}) {
        SCOPED_TRACE(serie);
        EXPECT_FALSE(FechaDesdeSerie(serie).isValid());
    }
}

// No time zone takes part: the hour that summer time skips is a time like any other.
TEST(FechaSerie, SinZonaHoraria) {
    struct Caso {
        const char* zona;
        QTime hora;
    };
    const Caso casos[] = {{"Europe/Madrid", QTime(2, 30)},
                          {"Atlantic/Canary", QTime(1, 30)},
                          {"Europe/Madrid", QTime(2, 0)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.zona);
        const ZonaHoraria zona(c.zona);
        const QDate dia(2016, 3, 27);
        const double serie = SerieDesdeFecha(QDateTime(dia, c.hora, Qt::UTC));
        const QDateTime f = FechaDesdeSerie(serie);
        ASSERT_TRUE(f.isValid());
        EXPECT_EQ(f.date(), dia);
        EXPECT_EQ(f.time(), c.hora);
    }
}
