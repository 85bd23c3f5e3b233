/*
 * Builds the address of the update folder's version page and checks that an address uses https
 * with a host. It reads the page's text into a VersionPublicada, comparing its version with the
 * running one through Centesimas, and turns that result into the message and title shown to the
 * user.
 */
#include "utilities/version_publicada.h"

#include "utilities/paquete_actualizacion.h"

#include <QUrl>

namespace Actualizacion {

QString PaginaVersiones(const QString& carpeta, const QString& clave) {
    QString direccion = carpeta.trimmed();
    // With carpeta " /upd " and clave "ABC", the result is "/upd/vubabc.txt".
    if (!direccion.endsWith(u'/')) direccion += u'/';
    return direccion + QStringLiteral("vub") + clave.toLower() + QStringLiteral(".txt");
}

bool DireccionSegura(const QString& direccion) {
    const QUrl url(direccion.trimmed(), QUrl::StrictMode);
    // StrictMode rejects malformed text. The scheme must be exactly "https" and the host must not
    // be empty.
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty();
}

VersionPublicada LeerVersionPublicada(const QString& texto, const QString& propia) {
    VersionPublicada v;
    if (texto.isEmpty()) return v;
    v.novedades = texto.contains(QStringLiteral("___1"));
    const qsizetype marca = texto.indexOf(QStringLiteral("###"));
    if (marca < 0) {
        // A page with no mark yields "**" and is not updatable; AvisoVersion then adds "(**)" to
        // its title.
        v.version = QStringLiteral("**");
        return v;
    }
    const QString cuatro = texto.mid(marca + 3, 4);
    const std::optional<int> publicada = Centesimas(cuatro);
    // When the four characters cannot be read, the version stays empty, so AvisoVersion says
    // nothing. novedades may still be true.
    if (!publicada) return v;
    v.version = cuatro;
    // The version running already is nothing to update to.
    v.actualizable = *publicada > Centesimas(propia).value_or(0);
    return v;
}

Aviso AvisoVersion(const VersionPublicada& publicada, const QString& propia) {
    const QString salto = QStringLiteral("\r\n");
    if (publicada.actualizable)
        return {QStringLiteral("Está disponible una versión más actualizada del producto.") + salto +
                    salto + QStringLiteral(" - Versión actual ") + propia + salto +
                    QStringLiteral(" - Nueva versión ") + publicada.version + salto + salto,
                QStringLiteral("VUB Información")};
    if (publicada.version.isEmpty()) return {};
    return {QStringLiteral("No existe ninguna versión más actualizada del producto."),
            publicada.version == u"**" ? QStringLiteral("VUB Información (**)")
                                       : QStringLiteral("VUB Información")};
}

} // namespace Actualizacion
