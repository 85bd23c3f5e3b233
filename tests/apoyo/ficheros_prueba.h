#pragma once

// Files laid out by a test, and read back whole: a folder's every entry with its bytes and mode.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <sys/stat.h>

struct FicheroDePrueba {
    QString nombre;
    QByteArray bytes;
    bool ejecutable = false;
};

inline void EscribirFicheroDePrueba(const QString& ruta, const QByteArray& bytes, bool ejecutable) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.close();
    ::chmod(QFile::encodeName(ruta).constData(), ejecutable ? 0755 : 0644);
}

// The files below a folder (ending in "/"), by their names relative to it.
inline void EscribirPrograma(const QString& carpeta, const QList<FicheroDePrueba>& ficheros) {
    for (const FicheroDePrueba& f : ficheros)
        EscribirFicheroDePrueba(carpeta + f.nombre, f.bytes, f.ejecutable);
}

// Every entry below a folder: its bytes (a link as "-> target", a folder as "/", anything else that
// is no file, a pipe say, as "|" without opening it) and mode.
inline QMap<QString, QPair<QByteArray, uint>> ContenidoCarpeta(const QString& carpeta) {
    QMap<QString, QPair<QByteArray, uint>> contenido;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        struct stat datos {};
        ::lstat(QFile::encodeName(ruta).constData(), &datos);
        QByteArray bytes;
        if (S_ISLNK(datos.st_mode)) {
            bytes = "-> " + QFile::encodeName(QFileInfo(ruta).symLinkTarget());
        } else if (S_ISDIR(datos.st_mode)) {
            bytes = "/";
        } else if (!S_ISREG(datos.st_mode)) {
            bytes = "|";
        } else {
            QFile f(ruta);
            f.open(QIODevice::ReadOnly);
            bytes = f.readAll();
        }
        contenido.insert(ruta.mid(carpeta.size()),
                         {bytes, static_cast<uint>(datos.st_mode & 07777)});
    }
    return contenido;
}

inline QByteArray LeerBytes(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
