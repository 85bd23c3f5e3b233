#include "entries/generador_importes.h"

#include "platform/text/cantidad_exacta.h"

#include <QDateTime>
#include <QSet>
#include <random>

namespace {

const Importe kCentimo = Importe::desdeCentimos(1);

Importe PorcentajeDe(Importe base, Importe porcentaje) {
    return (CantidadExacta(base) * CantidadExacta(porcentaje) / CantidadExacta(100)).alCentimo();
}

struct PasadaBase {
    Importe base, iva, recargo;
    bool sumada = false; // the sum was compared with the total
    Importe suma;
};

// The fitting passes from a base: up a cent while the sum falls short, down a cent while it
// passes the total, lowering at most 19 times.
PasadaBase Pasadas(Importe base, Importe total, Importe retencion, Importe pIva, Importe pRec) {
    PasadaBase p;
    p.base = base;
    const Importe objetivo = total + retencion;
    for (int k = 1; p.base > Importe(); ++k) {
        p.iva = PorcentajeDe(p.base, pIva);
        p.recargo = PorcentajeDe(p.base, pRec);
        if (total <= Importe())
            break;
        p.suma = p.base + p.iva + p.recargo;
        p.sumada = true;
        if (p.suma < objetivo) {
            p.base += kCentimo;
        } else if (p.suma > objetivo && k < 20) {
            p.base -= kCentimo;
        } else {
            break;
        }
    }
    return p;
}


} // namespace

AjusteBase AjustarBase(Importe total, Importe retencion, Importe porcentajeIva,
                       Importe porcentajeRecargo, bool correccion) {
    // The divisor as the rates give it, to four decimals.
    const Importe divisor = (CantidadExacta(1) + CantidadExacta(porcentajeIva) / CantidadExacta(100) +
                             CantidadExacta(porcentajeRecargo) / CantidadExacta(100))
                                .aImporte();
    // Rates that leave nothing to divide by (or less) split nothing: the total is all base. The
    // climbing of the base would never end there.
    if (divisor <= Importe())
        return {total + retencion, Importe(), Importe(), total};
    const Importe inicial =
        (CantidadExacta(total + retencion) / CantidadExacta(divisor)).alCentimo();
    PasadaBase p = Pasadas(inicial, total, retencion, porcentajeIva, porcentajeRecargo);
    if (correccion && p.sumada && p.suma != total && !total.esCero()) {
        total = p.suma < total ? total - kCentimo : total + kCentimo;
        p = Pasadas(p.base, total, retencion, porcentajeIva, porcentajeRecargo);
    }
    return {p.base, p.iva, p.recargo, total};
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
        const AjusteBase a = AjustarBase(f.total, Importe(), porcentajeIva, porcentajeRecargo, true);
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
    const AjusteBase a = AjustarBase(total, retencion, porcentajeIva, porcentajeRecargo, false);
    for (int mes = 1; mes <= 12; ++mes) {
        if (!meses[mes - 1])
            continue;
        FilaPeriodica f;
        f.fecha = QDate(2016, mes, std::min(dia, QDate(2016, mes, 1).daysInMonth()));
        f.base = a.base;
        f.iva = a.iva;
        f.recargo = a.recargo;
        f.total = total;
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
