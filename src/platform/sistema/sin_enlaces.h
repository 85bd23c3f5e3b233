#pragma once

#include "platform/sistema/fichero_entero.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Files read, and names removed, renamed or written, below a folder without following a link in
// any part of their name, so that what is touched is the file the name stands for there and not
// one elsewhere: the files of an update package, the program files an installation changes, and
// those of a version kept to be put back.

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

// A folder below carpeta (nombre: relative to it, "/" between its parts, empty for carpeta itself),
// each part opened without following a link: what is read, removed, renamed or written in it is
// done in that very folder, and never in one elsewhere that a link in its name would lead to.
// carpeta itself is taken as it is. Every name given to its members is a name in the folder.
class CarpetaSinEnlaces {
public:
    CarpetaSinEnlaces(const QString& carpeta, const QString& nombre);
    ~CarpetaSinEnlaces();
    CarpetaSinEnlaces(const CarpetaSinEnlaces&) = delete;
    CarpetaSinEnlaces& operator=(const CarpetaSinEnlaces&) = delete;

    bool abierta() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    // Why it is not: ELOOP when a part of its name is a link, ENOENT when one is missing, ENOTDIR
    // when one is no folder.
    int codigo() const { return codigo_; }
    // The part of the name, from its beginning, that is a link or missing or no folder.
    const QString& parada() const { return parada_; }

    ClaseFichero clase(const QString& nombre) const;
    ContenidoFichero leer(const QString& nombre) const;
    // Whether both names stand for one file; a link is never followed.
    bool mismoFichero(const QString& uno, const QString& otro) const;
    // 0, or the errno. A link is removed itself; what it leads to is left as it is.
    int quitar(const QString& nombre) const;
    // An empty folder; a link in its place is removed itself.
    int quitarCarpeta(const QString& nombre) const;
    int renombrar(const QString& desde, const QString& hasta) const;
    // What the writers of a file of that name left when they were killed (BorrarTemporalesDe).
    void quitarTemporales(const QString& nombre) const;
    // A path to the name that reaches it through this very folder, for a writer that takes a path
    // (FicheroEntero): its temporary and its rename stay in the folder opened.
    QString ruta(const QString& nombre) const;

private:
    int fd_ = -1;
    int codigo_ = 0;
    QString parada_;
};

// A name below carpeta ("/" between its parts): its own folder, opened as CarpetaSinEnlaces opens
// it, and its last part, the name in that folder.
struct NombreSinEnlaces {
    NombreSinEnlaces(const QString& carpeta, const QString& ruta);
    CarpetaSinEnlaces carpeta;
    QString nombre;
};

// The whole bytes of carpeta/nombre, for a small file; clase Fichero only once they are read. One
// larger than kMaximoBytesFichero is not read: it counts as missing.
inline constexpr qint64 kMaximoBytesFichero = 4 << 20;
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
