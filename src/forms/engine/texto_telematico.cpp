#include "forms/engine/texto_telematico.h"

namespace {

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
    return u' ';
}

} // namespace

QString TextoTelematico(const QString& valor, int longitud) {
    QString r;
    r.reserve(std::max(longitud, 0));
    for (const QChar c : valor) {
        if (c == u'º' || c == u'ª') continue;
        r.append(LetraSinAcento(c));
    }
    r = r.toUpper();
    if (r.size() < longitud) r.append(QString(longitud - static_cast<int>(r.size()), u' '));
    return r.left(longitud);
}
