#pragma once

// A program directory and update packages laid out for the updater's tests.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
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

// A package folder: the files and their SHA256SUMS under the first line given.
inline void EscribirPaquete(const QString& carpeta, const QByteArray& cabecera,
                            const QList<FicheroDePrueba>& ficheros) {
    QByteArray listado = cabecera + '\n';
    for (const FicheroDePrueba& f : ficheros) {
        EscribirFicheroDePrueba(carpeta + f.nombre, f.bytes, f.ejecutable);
        listado += QCryptographicHash::hash(f.bytes, QCryptographicHash::Sha256).toHex() + "  " +
                   f.nombre.toUtf8() + '\n';
    }
    EscribirFicheroDePrueba(carpeta + QStringLiteral("SHA256SUMS"), listado, false);
}

// A program that leaves a trace beside itself when it runs, marked with its version.
inline QByteArray ProgramaVersion(const char* version) {
    return QByteArray("#!/bin/sh\n# version ") + version + "\necho \"$@\" > \"$0.ejecutado\"\n";
}

// The program directory as it is installed (version 1.04).
inline QList<FicheroDePrueba> ProgramaInstalado() {
    return {{QStringLiteral("Ruk2016"), ProgramaVersion("1.04"), true},
            {QStringLiteral("Vub2016"), "lanzador 1.04", true},
            {QStringLiteral("2016/RUK16.INI"), "[General]\r\nVersion=1.04\r\n"},
            {QStringLiteral("2016/_LEGAL16.MDB"), QByteArray(300000, 'L')}};
}

// The files of the 1.05 package: the program, a changed file and a new one.
inline QList<FicheroDePrueba> PaqueteNuevo() {
    return {{QStringLiteral("Ruk2016"), ProgramaVersion("1.05"), true},
            {QStringLiteral("2016/RUK16.INI"), "[General]\r\nVersion=1.05\r\n"},
            {QStringLiteral("2016/_LEGAL16.MDB"), QByteArray(300000, 'N')},
            {QStringLiteral("2016/NUEVO.TAB"), "nuevo en 1.05"}};
}

inline void EscribirPrograma(const QString& carpeta, const QList<FicheroDePrueba>& ficheros) {
    for (const FicheroDePrueba& f : ficheros)
        EscribirFicheroDePrueba(carpeta + f.nombre, f.bytes, f.ejecutable);
}

// Every entry below a folder: its bytes (a link as "-> target", a folder as "/") and mode.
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
