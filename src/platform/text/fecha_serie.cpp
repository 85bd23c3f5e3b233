/*
 * Converts between serial day numbers and UTC date-times counted from kOrigenFechaSerie, with the
 * magnitude of the fraction as the time of day on either side of the origin.
 */
#include "platform/text/fecha_serie.h"

#include <cmath>

namespace {

constexpr qint64 kMsDia = 86400000;
// 1 January 100 and 31 December 9999.
constexpr double kPrimerDia = -657434;
constexpr double kUltimoDia = 2958465;

} // namespace

QDateTime FechaDesdeSerie(double serie) {
    // Checked before any conversion to an integer: infinities, NaN and huge values stop here.
    if (!(serie > kPrimerDia - 1 && serie < kUltimoDia + 1)) return {};
    const double parteEntera = std::trunc(serie);
    qint64 dias = static_cast<qint64>(parteEntera);
    // Rounded to the millisecond; a fraction that rounds up to a whole day moves to the next
    // midnight, so -1.9999999999 becomes 30-12-1899 00:00.
    qint64 ms = std::llround(std::fabs(serie - parteEntera) * kMsDia);
    if (ms >= kMsDia) {
        ++dias;
        ms -= kMsDia;
    }
    if (dias < kPrimerDia || dias > kUltimoDia) return {};
    return QDateTime(kOrigenFechaSerie.addDays(dias),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

double SerieDesdeFecha(const QDateTime& fecha) {
    const double dias = static_cast<double>(kOrigenFechaSerie.daysTo(fecha.date()));
    const double hora = fecha.time().msecsSinceStartOfDay() / static_cast<double>(kMsDia);
    return dias < 0 ? dias - hora : dias + hora;
}
