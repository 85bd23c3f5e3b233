#include "platform/text/importe.h"

#include "platform/error_sistema.h"
#include "platform/text/decimal.h"

#include <cmath>
#include <limits>

std::optional<Importe> Importe::desdeDouble(double valor) {
    if (!std::isfinite(valor))
        return std::nullopt;
    // Through the decimal digits, so that 2.345 is 2.3450 and not 2.3449999.
    return desdeTexto(NumeroDecimal::desdeDoubleCompleto(valor).redondeado(4).texto());
}

std::optional<Importe> Importe::desdeTexto(QStringView texto) {
    texto = texto.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    NumeroDecimal n;
    qsizetype i = 0;
    if (texto[0] == u'-' || texto[0] == u'+') {
        n.negativo = texto[0] == u'-';
        ++i;
    }
    QString entero;
    QString fraccion;
    bool coma = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'.' && !coma) {
            coma = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            (coma ? fraccion : entero) += c;
        } else {
            return std::nullopt;
        }
    }
    if (entero.isEmpty() && fraccion.isEmpty())
        return std::nullopt;
    n.entero = entero.isEmpty() ? QStringLiteral("0") : entero;
    n.fraccion = fraccion;
    n = n.redondeado(4);
    QString f = n.fraccion;
    f += QString(4 - f.size(), u'0');
    bool ok = false;
    const qulonglong magnitud = QString(n.entero + f).toULongLong(&ok);
    // The lowest amount has no positive counterpart: its magnitude is one more than the highest.
    const qulonglong maximo =
        static_cast<qulonglong>(std::numeric_limits<int64_t>::max()) + (n.negativo ? 1 : 0);
    if (!ok || magnitud > maximo)
        return std::nullopt;
    return desdeDiezmilesimas(n.negativo ? static_cast<int64_t>(0 - magnitud)
                                         : static_cast<int64_t>(magnitud));
}

QString Importe::texto() const {
    return NumeroDecimal::desdeImporte(*this).texto();
}

Importe operator*(Importe a, Importe b) {
    const __int128 producto = static_cast<__int128>(a.valor_) * b.valor_;
    const __int128 escala = Importe::kEscala;
    __int128 cociente = producto / escala;
    const __int128 resto = producto % escala;
    if (resto * 2 >= escala)
        ++cociente;
    else if (resto * 2 <= -escala)
        --cociente;
    if (cociente > std::numeric_limits<int64_t>::max() ||
        cociente < std::numeric_limits<int64_t>::min())
        Importe::desbordamiento();
    return Importe::desdeDiezmilesimas(static_cast<int64_t>(cociente));
}

void Importe::desbordamiento() {
    throw ErrorSistema(kErrorDesbordamiento, QStringLiteral("Desbordamiento"));
}

double RedondearDecimal(double valor, int decimales) {
    return NumeroDecimal::desdeDouble(valor).redondeado(decimales).texto().toDouble();
}
