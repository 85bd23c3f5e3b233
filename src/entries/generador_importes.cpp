#include "entries/generador_importes.h"

#include "entries/calcula_iva.h"
#include "platform/text/cantidad_exacta.h"

#include <QDateTime>
#include <QSet>
#include <random>

namespace {

const Importe kCentimo = Importe::desdeCentimos(1);

} // namespace

AjusteBase AjustarBase(Importe total, Importe retencion, Importe porcentajeIva,
                       Importe porcentajeRecargo) {
    const Importe objetivo = total + retencion;
    const std::optional<Importe> inicial =
        BaseDesdeTotal(objetivo, porcentajeIva, porcentajeRecargo);
    // Rates that leave nothing to divide by (or less) split nothing: the total is all base.
    if (!inicial)
        return {objetivo, Importe(), Importe(), total};
    // Without a total there is nothing to fit.
    if (total.esCero()) {
        const ImportesLinea l = LineaDeBase(*inicial, porcentajeIva, porcentajeRecargo);
        return {l.base, l.cuota, l.cuotaRecargo, total};
    }
    const ImportesLinea l = AjustarLinea(*inicial, objetivo, porcentajeIva, porcentajeRecargo);
    if (l.suma() == objetivo)
        return {l.base, l.cuota, l.cuotaRecargo, total};
    // No base reaches the total: one cent towards the sum found, else one cent the other way.
    const Importe paso = l.suma() < objetivo ? -kCentimo : kCentimo;
    for (const Importe movido : {total + paso, total - paso}) {
        const ImportesLinea m =
            AjustarLinea(l.base, movido + retencion, porcentajeIva, porcentajeRecargo);
        if (m.suma() == movido + retencion)
            return {m.base, m.cuota, m.cuotaRecargo, movido};
    }
    return {l.base, l.cuota, l.cuotaRecargo, l.suma() - retencion};
}

QVector<FilaDiaria> RepartoDiario(const QDate& inicio, const QDate& fin, const QString& fiestas,
                                  const std::array<Importe, 7>& porcentajes, Importe importe,
                                  Importe porcentajeIva, Importe porcentajeRecargo,
                                  const SorteoDiario& sorteo) {
    QVector<FilaDiaria> filas;
    if (!inicio.isValid() || !fin.isValid())
        return filas;
    const qint64 n = inicio.daysTo(fin) + 1;
    if (n <= 0)
        return filas;
    // Every holiday is four digits and a comma: a key matches only a whole holiday.
    QSet<QString> cerrados;
    for (const QString& f : fiestas.split(u',', Qt::SkipEmptyParts))
        cerrados.insert(f.trimmed());
    std::array<int, 7> diasSemana{};
    QDate fecha = inicio;
    for (qint64 i = 0; i < n; ++i, fecha = fecha.addDays(1)) {
        if (cerrados.contains(fecha.toString(QStringLiteral("ddMM"))))
            continue;
        FilaDiaria f;
        f.fecha = fecha;
        f.porcentaje = porcentajes[fecha.dayOfWeek() - 1];
        ++diasSemana[fecha.dayOfWeek() - 1];
        filas.append(f);
    }
    if (filas.isEmpty())
        return filas;

    for (int i = 0; i < filas.size(); ++i) {
        FilaDiaria& f = filas[i];
        Importe total = (CantidadExacta(importe) * CantidadExacta(f.porcentaje) / CantidadExacta(100))
                            .alCentimo();
        total = (CantidadExacta(total) / CantidadExacta(diasSemana[f.fecha.dayOfWeek() - 1]))
                    .alCentimo();
        const int sorteado = std::clamp(sorteo ? sorteo() : 0, 0, 300);
        const Importe cambio =
            (CantidadExacta(total) * CantidadExacta(sorteado) / CantidadExacta(10000)).alCentimo();
        f.total = i % 2 == 0 ? total + cambio : total - cambio;
    }

    Importe resto = importe;
    const auto ajustar = [&](FilaDiaria& f) {
        const AjusteBase a = AjustarBase(f.total, Importe(), porcentajeIva, porcentajeRecargo);
        f.base = a.base;
        f.iva = a.iva;
        f.recargo = a.recargo;
        f.total = a.total;
    };
    for (FilaDiaria& f : filas) {
        if (f.total < resto) {
            ajustar(f);
            resto -= f.total;
        } else {
            f.total = resto;
            ajustar(f);
            resto = Importe();
        }
    }
    if (resto > Importe()) {
        filas.last().total += resto;
        ajustar(filas.last());
    }
    // A day's total that no base reaches moved by a cent: another day, from the last, takes the
    // cent back, so that the days add up to the amount typed.
    Importe diferencia = importe;
    for (const FilaDiaria& f : filas)
        diferencia -= f.total;
    for (qsizetype i = filas.size() - 1; i >= 0 && !diferencia.esCero(); --i) {
        FilaDiaria f = filas[i];
        const Importe deseado = f.total + diferencia;
        if (deseado < Importe()) continue;
        f.total = deseado;
        ajustar(f);
        if (f.total == deseado) {
            filas[i] = f;
            diferencia = Importe();
        }
    }
    return filas;
}

SorteoDiario SorteoDelReloj() {
    auto motor = std::make_shared<std::mt19937>(
        static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch()));
    return [motor] { return std::uniform_int_distribution<int>(0, 300)(*motor); };
}

QVector<FilaPeriodica> GenerarPeriodicos(int dia, const std::array<bool, 12>& meses, Importe total,
                                         Importe retencion, Importe porcentajeIva,
                                         Importe porcentajeRecargo) {
    QVector<FilaPeriodica> filas;
    if (dia < 1)
        return filas;
    const AjusteBase a = AjustarBase(total, retencion, porcentajeIva, porcentajeRecargo);
    for (int mes = 1; mes <= 12; ++mes) {
        if (!meses[mes - 1])
            continue;
        FilaPeriodica f;
        f.fecha = QDate(2016, mes, std::min(dia, QDate(2016, mes, 1).daysInMonth()));
        f.base = a.base;
        f.iva = a.iva;
        f.recargo = a.recargo;
        f.total = a.total;
        f.retencion = retencion;
        filas.append(f);
    }
    return filas;
}

QVector<FilaAmortizacion> GenerarAmortizaciones(const QVector<BienAmortizable>& bienes) {
    QVector<FilaAmortizacion> filas;
    for (const BienAmortizable& b : bienes)
        for (int mes = 1; mes <= 12; ++mes)
            if (!b.importes[mes - 1].esCero()) {
                const QDate primero(2016, mes, 1);
                filas.append({QDate(2016, mes, primero.daysInMonth()), b.descripcion,
                              b.nifProveedor, b.importes[mes - 1]});
            }
    return filas;
}
