#include "platform/sistema/directorios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <unistd.h>

namespace {

QString ConBarra(QString ruta) {
    if (!ruta.endsWith(u'/'))
        ruta += u'/';
    return ruta;
}

// Creates the directory when missing and makes it private to its owner. False when it cannot be
// made, or when it exists but belongs to somebody else.
bool DirectorioPrivado(const QString& ruta) {
    QDir().mkpath(ruta);
    // Without the final "/", which would look through a link planted under the name.
    const QFileInfo info(QDir::cleanPath(ruta));
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::getuid())
        return false;
    return QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

namespace Directorios {

QString Windows() {
    QString ruta = qEnvironmentVariable("VUB_WINDIR");
    if (ruta.isEmpty()) {
        QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (config.isEmpty())
            config = QDir::homePath() + QStringLiteral("/.config");
        ruta = config + QStringLiteral("/vub");
    }
    ruta = ConBarra(ruta);
    QDir().mkpath(ruta);
    return ruta;
}

QString Sistema() {
    return Windows();
}

QString Temporal() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        const QString ruta = ConBarra(runtime) + QStringLiteral("vub/");
        if (DirectorioPrivado(ruta))
            return ruta;
    }
    const QString ruta = ConBarra(QDir::tempPath()) + QStringLiteral("vub-%1/").arg(::getuid());
    if (DirectorioPrivado(ruta))
        return ruta;
    // The usual name is taken by another user: a fresh private directory for this run, never
    // the current directory.
    static QString propio;
    if (propio.isEmpty() || !QFileInfo(propio).isDir()) {
        QByteArray plantilla =
            QFile::encodeName(ConBarra(QDir::tempPath()) + QStringLiteral("vub-%1-XXXXXX").arg(::getuid()));
        if (::mkdtemp(plantilla.data()) != nullptr)
            propio = ConBarra(QFile::decodeName(plantilla));
    }
    return propio;
}

QString Documentos() {
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QFileInfo(documentos).isDir()) return ConBarra(documentos);
    return ConBarra(QDir::homePath());
}

QString BuscarSinMayusculas(const QString& carpeta, const QString& nombre) {
    if (QFileInfo(carpeta + nombre).isFile())
        return carpeta + nombre;
    const QStringList ficheros = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
    for (const QString& f : ficheros) {
        if (f.compare(nombre, Qt::CaseInsensitive) == 0)
            return carpeta + f;
    }
    return QString();
}

QString RutaEnWindows(const QString& fichero) {
    if (fichero.contains(u'/'))
        return fichero;
    return Windows() + fichero;
}

} // namespace Directorios
