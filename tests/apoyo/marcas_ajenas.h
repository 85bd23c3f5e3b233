#pragma once

// Update marks that are no file of their own, as someone who can write in the program directory
// may leave them, and that a start reading them would wait on for ever or never end reading: a
// pipe, a link to one in the folder above, a link to an endless device. Each with the notice that
// names it as damaged.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

struct MarcaAjena {
    const char* nombre;
    // Puts it in place of the mark at that path; whether it could.
    bool (*poner)(const QString& marca);
    const char* porque; // after "está dañado"
};

inline bool PonerTuberia(const QString& ruta) {
    return ::mkfifo(QFile::encodeName(ruta).constData(), 0644) == 0;
}

inline bool PonerEnlace(const QString& ruta, const QString& destino) {
    return ::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(ruta).constData()) ==
           0;
}

inline const MarcaAjena kMarcasAjenas[] = {
    {"una tubería", &PonerTuberia, ": no es un fichero"},
    {"un enlace a una tubería",
     [](const QString& marca) {
         const QString tuberia = QFileInfo(QFileInfo(marca).path()).path() + u"/tuberia";
         return PonerTuberia(tuberia) && PonerEnlace(marca, tuberia);
     },
     ": es un enlace, no un fichero"},
    {"un enlace a /dev/zero",
     [](const QString& marca) { return PonerEnlace(marca, QStringLiteral("/dev/zero")); },
     ": es un enlace, no un fichero"},
};

// What a start says of a damaged mark, porque told.
inline QString AvisoMarcaDanada(const char* porque) {
    return QStringLiteral("Una instalación del programa quedó a medias y no se puede terminar ni "
                          "deshacer: el fichero instalacion-pendiente del directorio del programa "
                          "está dañado%1.\r\n\r\nBórrelo y elija \"Actualizador de Versiones\" en "
                          "el menú Utilidades: si ofrece volver a la versión anterior, hágalo "
                          "antes de instalar de nuevo la misma actualización; si no, vuelva a "
                          "instalarla.")
        .arg(QString::fromUtf8(porque));
}
