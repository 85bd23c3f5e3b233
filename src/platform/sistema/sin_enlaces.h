#pragma once

#include "platform/sistema/fichero_entero.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Files read below a folder without following a link in any part of their name, so that what is
// read, hashed or copied is the file the name stands for there and not one elsewhere: the files of
// an update package, and those of a version kept to be put back.

// What a name holds.
enum class ClaseFichero { Fichero, Enlace, NoEsFichero, Falta };

// What carpeta/nombre holds and, for a file, the SHA-256 of its bytes, read a block at a time; a
// file that cannot be read whole counts as missing.
struct ContenidoFichero {
    using Clase = ClaseFichero;
    Clase clase = Clase::Falta;
    QByteArray suma;
    bool ejecutable = false;
};
ContenidoFichero LeerSinEnlaces(const QString& carpeta, const QString& nombre);

// The whole bytes of carpeta/nombre, for a small file; clase Fichero only once they are read.
struct BytesFichero {
    ClaseFichero clase = ClaseFichero::Falta;
    QByteArray bytes;
};
BytesFichero LeerBytesSinEnlaces(const QString& carpeta, const QString& nombre);

// Copies carpeta/nombre whole to destino through FicheroEntero, with the mode given (a negative
// one: the copied file's own), hashing the very bytes it writes in the same pass: they take
// destino's name only when they have the SHA-256 given, after antesDeColocar.
struct CopiaComprobada {
    ClaseFichero clase = ClaseFichero::Falta; // of carpeta/nombre; nothing but a file is copied
    bool distinta = false;                    // its bytes did not have the SHA-256
    ResultadoFichero grabacion;               // the write, once the bytes were read
    bool hecha() const {
        return clase == ClaseFichero::Fichero && !distinta && grabacion.grabado();
    }
};
CopiaComprobada CopiarComprobado(const QString& carpeta, const QString& nombre,
                                 const QByteArray& suma, const QString& destino, int modo,
                                 const std::function<void()>& antesDeColocar = {});
