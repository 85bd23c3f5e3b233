#include "core/rutinas_prot.h"

namespace {

bool SoloDigitos(const QString& texto) {
    for (const QChar c : texto) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

} // namespace

QString LetrasIban(const QString& pais) {
    if (pais.size() != 2) return {};
    QString numeros;
    for (const QChar c : pais.toUpper()) {
        if (c < u'A' || c > u'Z') return {};
        numeros += QString::number(c.unicode() - u'A' + 10);
    }
    return numeros + QStringLiteral("00");
}

QString ValidarIBAN(const QString& pais, const QString& cuenta) {
    const QString codigo = pais.toUpper();
    const QString letras = LetrasIban(codigo);
    if (letras.isEmpty()) return {};
    QString digitos = cuenta;
    digitos.remove(u' ');
    if (digitos.size() < 20 || !SoloDigitos(digitos)) return {};

    // Modulo 97 of a number too long for any integer, taken seven digits at a time with the
    // remainder so far in front: never more than nine digits at once.
    const QString numero = digitos + letras;
    int resto = 0;
    for (qsizetype i = 0; i < numero.size(); i += 7) {
        const QString trozo = QString::number(resto) + numero.mid(i, 7);
        resto = static_cast<int>(trozo.toLongLong() % 97);
    }
    return codigo + QStringLiteral("%1").arg(98 - resto, 2, 10, QLatin1Char('0'));
}
