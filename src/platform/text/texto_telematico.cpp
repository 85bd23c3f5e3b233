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

QString NombreTelematico(const QString& nombre, bool entidad) {
    QString r = TextoTelematico(nombre, static_cast<int>(nombre.size()));
    // Signs alone name no one, a person or an entity: no name to write.
    if (std::none_of(r.cbegin(), r.cend(), [](QChar c) { return c.isLetterOrNumber(); })) return QString();
    if (!entidad)
        for (QChar& c : r)
            if (!c.isLetterOrNumber()) c = u' ';
    return r.simplified();
}
