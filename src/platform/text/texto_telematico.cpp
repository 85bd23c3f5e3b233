#include "platform/text/texto_telematico.h"

#include <algorithm>

namespace {

// Capitals too: a typed "Á" or "Ñ" is a letter, not a character to blank.
QChar LetraSinAcento(QChar c) {
    switch (c.toLower().unicode()) {
    case u'ç': return u'Ç';
    case u'ñ': return u'Ñ';
    case u'á': case u'à': case u'ä': case u'â': return u'a';
    case u'é': case u'è': case u'ë': case u'ê': return u'e';
    case u'í': case u'ì': case u'ï': case u'î': return u'i';
    case u'ó': case u'ò': case u'ö': case u'ô': return u'o';
    case u'ú': case u'ù': case u'ü': case u'û': return u'u';
    case u'ý': case u'ÿ': return u'y';
    default: break;
    }
    if (c.unicode() >= 32 && c.unicode() <= 127) return c;
    return QChar(); // dropped or blank, decided by the caller
}

} // namespace

QString TextoTelematico(const QString& v, int longitud) {
    QString r;
    r.reserve(longitud);
    for (const QChar c : v) {
        if (c == u'º' || c == u'ª') continue;
        const QChar l = LetraSinAcento(c);
        r.append(l.isNull() ? QChar(u' ') : l);
    }
    r = r.toUpper();
    if (r.size() < longitud) r.append(QString(longitud - static_cast<int>(r.size()), u' '));
    return r.left(longitud);
}

bool NifDeEntidad(const QString& nif) {
    const QString t = nif.trimmed().toUpper();
    return !t.isEmpty() && QStringView(u"ABCDEFGHJNPQRSUVW").contains(t.front());
}

QChar LetraDni(qint64 numero) {
    static constexpr char16_t kLetras[] = u"TRWAGMYFPDXBNJZSQVHLCKE";
    return QChar(kLetras[numero % 23]);
}

QString ControlNifErroneo(const QString& nif) {
    const QString t = nif.trimmed().toUpper();
    if (t.size() != 9) return QString();
    const auto cifras = [&](int desde, int hasta) {
        return std::all_of(t.cbegin() + desde, t.cbegin() + hasta, [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    const QChar primero = t.front(), control = t.back();
    QString validos;
    if (cifras(0, 8)) {
        validos = LetraDni(t.left(8).toLongLong());
    } else if (QStringView(u"XYZ").contains(primero) && cifras(1, 8)) {
        validos = LetraDni((QStringView(u"XYZ").indexOf(primero) * 10000000LL) + t.mid(1, 7).toLongLong());
    } else if (QStringView(u"KLM").contains(primero) && cifras(1, 8)) {
        validos = LetraDni(t.mid(1, 7).toLongLong());
    } else if (NifDeEntidad(t) && cifras(1, 8)) {
        // Digits in odd places doubled and their figures added, in even places added as they are.
        int suma = 0;
        for (int i = 1; i <= 7; ++i) {
            const int d = t[i].unicode() - u'0';
            suma += i % 2 == 1 ? (2 * d) / 10 + (2 * d) % 10 : d;
        }
        const int digito = (10 - suma % 10) % 10;
        const QChar letra = QChar(u"JABCDEFGHI"[digito]);
        const QChar cifra = QChar(u'0' + digito);
        validos = QStringView(u"NPQRSW").contains(primero)   ? QString(letra)
                  : QStringView(u"ABEH").contains(primero) ? QString(cifra)
                                                            : QString(cifra) + letra;
    } else {
        return QString();
    }
    if (validos.contains(control)) return QString();
    const QString esperado = validos.size() == 1 ? QStringLiteral("«%1»").arg(validos)
                                                 : QStringLiteral("«%1» o «%2»").arg(validos[0], validos[1]);
    return QStringLiteral("tiene «%1», y su carácter de control ha de ser %2").arg(t, esperado);
}

QString NombreTelematico(const QString& nombre, bool entidad) {
    QString r = TextoTelematico(nombre, static_cast<int>(nombre.size()));
    // Signs alone name no one, a person or an entity: no name to write.
    if (std::none_of(r.cbegin(), r.cend(), [](QChar c) { return c.isLetterOrNumber(); })) return QString();
    if (!entidad)
        for (QChar& c : r)
            if (!c.isLetterOrNumber()) c = u' ';
    return r.simplified();
}
