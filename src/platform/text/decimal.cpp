/*
 * Turns doubles and money amounts into NumeroDecimal digit strings, and rounds, shifts and prints
 * them. Every result passes through Normalizar, so the integer digits have no leading zeros and
 * are "0" at least, the decimals have no trailing zeros, and zero is never negative; redondeado
 * and desplazado both take that form and return it.
 */
#include "platform/text/decimal.h"

#include <QLocale>
#include <cmath>

namespace {

void Normalizar(NumeroDecimal& n) {
    qsizetype i = 0;
    // Stops one short of the end so that "000" keeps its last zero.
    while (i + 1 < n.entero.size() && n.entero[i] == u'0')
        ++i;
    n.entero.remove(0, i);
    if (n.entero.isEmpty())
        n.entero = QStringLiteral("0");
    while (!n.fraccion.isEmpty() && n.fraccion.back() == u'0')
        n.fraccion.chop(1);
    if (n.esCero())
        n.negativo = false;
}

} // namespace

namespace {

// The digits of a double in scientific form ("d.ddde±x"), 15 significant or the shortest that
// read back as the same double.
NumeroDecimal DesdeCientifico(double valor, int precision) {
    NumeroDecimal n;
    if (!std::isfinite(valor))
        return n;
    const QString s = QString::number(std::fabs(valor), 'e', precision);
    const qsizetype e = s.indexOf(u'e');
    QString digitos = s.left(e);
    digitos.remove(u'.');
    const int exponente = s.mid(e + 1).toInt();
    // Example: 0.05 reads "5e-02", exponent -2, so the point sits one place before the digits and
    // the decimals are "05"; 1234.5 reads "1.2345e+03" and splits into "1234" and "5".
    const int posicionComa = exponente + 1; // digits before the decimal point
    if (posicionComa <= 0) {
        n.entero = QStringLiteral("0");
        n.fraccion = QString(-posicionComa, u'0') + digitos;
    } else if (posicionComa >= digitos.size()) {
        n.entero = digitos + QString(posicionComa - digitos.size(), u'0');
    } else {
        n.entero = digitos.left(posicionComa);
        n.fraccion = digitos.mid(posicionComa);
    }
    n.negativo = valor < 0;
    Normalizar(n);
    return n;
}

} // namespace

NumeroDecimal NumeroDecimal::desdeDouble(double valor) {
    return DesdeCientifico(valor, 14);
}

NumeroDecimal NumeroDecimal::desdeDoubleCompleto(double valor) {
    return DesdeCientifico(valor, QLocale::FloatingPointShortest);
}

NumeroDecimal NumeroDecimal::desdeImporte(Importe importe) {
    NumeroDecimal n;
    const int64_t v = importe.diezmilesimas();
    // Work on the magnitude as unsigned so that the lowest value does not overflow.
    const uint64_t magnitud = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    n.entero = QString::number(magnitud / Importe::kEscala);
    n.fraccion = QStringLiteral("%1").arg(magnitud % Importe::kEscala, 4, 10, QChar(u'0'));
    n.negativo = v < 0;
    Normalizar(n);
    return n;
}

NumeroDecimal NumeroDecimal::redondeado(int decimales) const {
    if (decimales < 0)
        decimales = 0;
    if (fraccion.size() <= decimales)
        return *this;
    NumeroDecimal r = *this;
    // Only the first dropped digit decides; the sign is kept apart, so rounding the magnitude up
    // is rounding away from zero.
    const bool subir = fraccion[decimales] >= u'5';
    QString digitos = entero + fraccion.left(decimales);
    // Carries through trailing nines: 9.96 to one decimal turns "99" into "100", split as "10" and
    // "0", normalized to 10.
    if (subir) {
        qsizetype i = digitos.size() - 1;
        while (i >= 0 && digitos[i] == u'9') {
            digitos[i] = u'0';
            --i;
        }
        if (i < 0)
            digitos.prepend(u'1');
        else
            digitos[i] = QChar(digitos[i].unicode() + 1);
    }
    r.entero = digitos.left(digitos.size() - decimales);
    r.fraccion = digitos.right(decimales);
    Normalizar(r);
    return r;
}

NumeroDecimal NumeroDecimal::desplazado(int n) const {
    NumeroDecimal r = *this;
    QString f = fraccion;
    // Pads with zeros when the point moves past the decimals: 0.05 shifted by 2 gives "005",
    // normalized to 5.
    if (f.size() < n)
        f += QString(n - f.size(), u'0');
    r.entero = entero + f.left(n);
    r.fraccion = f.mid(n);
    Normalizar(r);
    return r;
}

bool NumeroDecimal::esCero() const {
    return entero == u"0" && fraccion.isEmpty();
}

QString NumeroDecimal::texto() const {
    QString s = negativo ? QStringLiteral("-") : QString();
    s += entero;
    if (!fraccion.isEmpty())
        s += u'.' + fraccion;
    return s;
}
