#include "platform/sistema/sin_enlaces.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// A file opened for reading, each part of the way looked at without following links.
struct Abierto {
    ClaseFichero clase = ClaseFichero::Falta;
    int modo = 0;
    int fd = -1;

    Abierto() = default;
    Abierto(Abierto&& otro) noexcept
        : clase(otro.clase), modo(otro.modo), fd(std::exchange(otro.fd, -1)) {}
    Abierto& operator=(Abierto&&) = delete;
    ~Abierto() {
        if (fd >= 0) ::close(fd);
    }
};

Abierto AbrirSinEnlaces(const QString& carpeta, const QString& nombre) {
    Abierto abierto;
    QString ruta = carpeta.endsWith(u'/') ? carpeta.chopped(1) : carpeta;
    const QStringList partes = nombre.split(u'/');
    struct stat datos {};
    for (qsizetype i = 0; i < partes.size(); ++i) {
        ruta += u'/' + partes.at(i);
        if (::lstat(QFile::encodeName(ruta).constData(), &datos) != 0) return abierto;
        if (S_ISLNK(datos.st_mode)) {
            abierto.clase = ClaseFichero::Enlace;
            return abierto;
        }
        const bool ultima = i == partes.size() - 1;
        if (!ultima && !S_ISDIR(datos.st_mode)) return abierto;
        if (ultima && !S_ISREG(datos.st_mode)) {
            abierto.clase = ClaseFichero::NoEsFichero;
            return abierto;
        }
    }
    abierto.fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (abierto.fd < 0) {
        if (errno == ELOOP) abierto.clase = ClaseFichero::Enlace;
        return abierto;
    }
    // What was opened, should the name have changed hands since it was looked at.
    if (::fstat(abierto.fd, &datos) != 0 || !S_ISREG(datos.st_mode)) {
        abierto.clase = ClaseFichero::NoEsFichero;
        return abierto;
    }
    abierto.clase = ClaseFichero::Fichero;
    abierto.modo = static_cast<int>(datos.st_mode & 0777);
    return abierto;
}

// What carpeta/nombre holds, read by leer when it is a file; one that leer cannot read whole counts
// as missing.
template <class Leido, class Lector>
Leido LeerAbierto(const QString& carpeta, const QString& nombre, Lector leer) {
    const Abierto abierto = AbrirSinEnlaces(carpeta, nombre);
    Leido leido;
    if (abierto.clase == ClaseFichero::Fichero && !leer(abierto, leido)) return Leido{};
    leido.clase = abierto.clase;
    return leido;
}

} // namespace

ContenidoFichero LeerSinEnlaces(const QString& carpeta, const QString& nombre) {
    return LeerAbierto<ContenidoFichero>(carpeta, nombre,
                                         [](const Abierto& abierto, ContenidoFichero& contenido) {
                                             contenido.suma = SumaSha256(abierto.fd);
                                             contenido.ejecutable = (abierto.modo & S_IXUSR) != 0;
                                             return !contenido.suma.isEmpty();
                                         });
}

BytesFichero LeerBytesSinEnlaces(const QString& carpeta, const QString& nombre) {
    return LeerAbierto<BytesFichero>(
        carpeta, nombre, [](const Abierto& abierto, BytesFichero& leido) {
            QFile f;
            if (!f.open(abierto.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
                return false;
            leido.bytes = f.readAll();
            return f.error() == QFileDevice::NoError;
        });
}

CopiaComprobada CopiarComprobado(const QString& carpeta, const QString& nombre,
                                 const QByteArray& suma, const QString& destino, int modo,
                                 const std::function<void()>& antesDeColocar) {
    const Abierto origen = AbrirSinEnlaces(carpeta, nombre);
    CopiaComprobada copia;
    copia.clase = origen.clase;
    if (origen.clase != ClaseFichero::Fichero) return copia;
    FicheroEntero fichero(destino, modo < 0 ? origen.modo : modo);
    QCryptographicHash leida(QCryptographicHash::Sha256);
    if (!fichero.copiarDe(origen.fd, &leida)) {
        copia.grabacion = fichero.resultado();
        return copia;
    }
    if (leida.result() != suma) {
        copia.distinta = true;
        return copia;
    }
    if (antesDeColocar) antesDeColocar();
    copia.grabacion = fichero.terminar();
    return copia;
}
