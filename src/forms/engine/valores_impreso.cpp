#include "forms/engine/valores_impreso.h"

#include "forms/engine/errores_impreso.h"
#include "platform/text/formato.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

QStringView Recortar(QStringView texto) {
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && texto[inicio] == u' ')
        ++inicio;
    while (fin > inicio && texto[fin - 1] == u' ')
        --fin;
    return texto.mid(inicio, fin - inicio);
}

Importe ImporteDeDouble(double valor) {
    // Most values the forms compute already lie on the ten-thousandth (sums of cents, rates of
    // two decimals). For those, within 3e-12 of their magnitude and below 1e10, the digits the
    // money type reads round to exactly that ten-thousandth, so the slow path through the digits
    // would give the same amount: take it directly. Everything else goes the usual way.
    const double escalado = valor * Importe::kEscala;
    if (std::fabs(valor) < 1e10) {
        const double entero = std::nearbyint(escalado);
        if (std::fabs(escalado - entero) <= std::fabs(valor) * 3e-12)
            return Importe::desdeDiezmilesimas(static_cast<int64_t>(entero));
    }
    const std::optional<Importe> importe = Importe::desdeDouble(valor);
    if (!importe) throw ErrorImpreso(ErroresImpreso::Desbordamiento);
    return *importe;
}

CantidadExacta Exacto(double valor) {
    const std::optional<CantidadExacta> exacto = CantidadExacta::desdeDouble(valor);
    if (!exacto) throw ErrorImpreso(ErroresImpreso::Desbordamiento);
    return *exacto;
}

QString TextoDeNumero(double valor) {
    return FormatearNumero(valor, u"General Number");
}

QString TextoDeValor(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return QString();
    switch (valor.metaType().id()) {
    case QMetaType::QString:
        return valor.toString();
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::QDate:
        return FormatearFecha(valor.toDate(), u"dd/mm/yyyy");
    case QMetaType::QDateTime:
        return FormatearFecha(valor.toDateTime(), u"dd/mm/yyyy");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return TextoDeNumero(valor.toDouble());
    default:
        break;
    }
    if (valor.metaType() == QMetaType::fromType<Importe>())
        return FormatearImporte(valor.value<Importe>(), u"General Number");
    return valor.toString();
}
