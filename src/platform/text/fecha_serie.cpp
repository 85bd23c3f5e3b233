#include "platform/text/fecha_serie.h"

#include <cmath>

QDateTime FechaDesdeSerie(double serie, Qt::TimeSpec spec) {
    constexpr qint64 kMsDia = 86400000;
    qint64 dias = static_cast<qint64>(std::floor(serie));
    qint64 ms = std::llround((serie - static_cast<double>(dias)) * kMsDia);
    if (ms >= kMsDia) {
        ++dias;
        ms -= kMsDia;
    }
    return QDateTime(kOrigenFechaSerie.addDays(dias),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), spec);
}

double SerieDesdeFecha(const QDateTime& fecha) {
    return static_cast<double>(kOrigenFechaSerie.daysTo(fecha.date())) +
           fecha.time().msecsSinceStartOfDay() / 86400000.0;
}
