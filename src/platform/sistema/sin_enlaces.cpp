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

// Why a name below a folder open as carpeta cannot be opened as a folder.
int MotivoNoCarpeta(int carpeta, const QByteArray& nombre) {
    struct stat datos {};
    if (::fstatat(carpeta, nombre.constData(), &datos, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (S_ISLNK(datos.st_mode)) return ELOOP;
    return S_ISDIR(datos.st_mode) ? EACCES : ENOTDIR;
}

// The file nombre in the folder open as carpeta.
Abierto AbrirEn(int carpeta, const QString& nombre) {
    Abierto abierto;
    const QByteArray nativo = QFile::encodeName(nombre);
    struct stat datos {};
    if (::fstatat(carpeta, nativo.constData(), &datos, AT_SYMLINK_NOFOLLOW) != 0) return abierto;
    if (S_ISLNK(datos.st_mode)) {
        abierto.clase = ClaseFichero::Enlace;
        return abierto;
    }
    // Nothing but a file is opened, and a pipe, which holds nothing it would keep anyone waiting
    // for: it is opened without waiting, as one that takes the name after this look would be, and
    // what was opened is looked at before anything is read.
    if (!S_ISREG(datos.st_mode) && !S_ISFIFO(datos.st_mode)) {
        abierto.clase = ClaseFichero::NoEsFichero;
        return abierto;
    }
    abierto.fd = ::openat(carpeta, nativo.constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (abierto.fd < 0) {
        if (errno == ELOOP) abierto.clase = ClaseFichero::Enlace;
        return abierto;
    }
    const int modo = ModoSiEsFichero(abierto.fd);
    if (modo < 0) {
        abierto.clase = ClaseFichero::NoEsFichero;
        return abierto;
    }
    abierto.clase = ClaseFichero::Fichero;
    abierto.modo = modo;
    return abierto;
}

Abierto AbrirSinEnlaces(const QString& carpeta, const QString& nombre) {
    const NombreSinEnlaces suyo(carpeta, nombre);
    if (!suyo.carpeta.abierta()) {
        Abierto abierto;
        if (suyo.carpeta.codigo() == ELOOP) abierto.clase = ClaseFichero::Enlace;
        return abierto;
    }
    return AbrirEn(suyo.carpeta.descriptor(), suyo.nombre);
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

CarpetaSinEnlaces::CarpetaSinEnlaces(const QString& carpeta, const QString& nombre) {
    fd_ = ::open(QFile::encodeName(carpeta.isEmpty() ? QStringLiteral(".") : carpeta).constData(),
                 O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        codigo_ = errno;
        return;
    }
    for (const QString& parte : nombre.split(u'/', Qt::SkipEmptyParts)) {
        if (parte == u".") continue;
        parada_ += (parada_.isEmpty() ? QString() : QStringLiteral("/")) + parte;
        const QByteArray nativa = QFile::encodeName(parte);
        // Never above the folder given.
        const int siguiente = parte == u".."
                                  ? -1
                                  : ::openat(fd_, nativa.constData(),
                                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int codigo = parte == u".."  ? ENOENT
                           : siguiente < 0 ? MotivoNoCarpeta(fd_, nativa)
                                           : 0;
        ::close(fd_);
        fd_ = siguiente;
        if (fd_ < 0) {
            codigo_ = codigo;
            return;
        }
    }
    parada_.clear();
}

CarpetaSinEnlaces::~CarpetaSinEnlaces() {
    if (fd_ >= 0) ::close(fd_);
}

ClaseFichero CarpetaSinEnlaces::clase(const QString& nombre) const {
    struct stat datos {};
    if (fd_ < 0 ||
        ::fstatat(fd_, QFile::encodeName(nombre).constData(), &datos, AT_SYMLINK_NOFOLLOW) != 0)
        return ClaseFichero::Falta;
    if (S_ISLNK(datos.st_mode)) return ClaseFichero::Enlace;
    return S_ISREG(datos.st_mode) ? ClaseFichero::Fichero : ClaseFichero::NoEsFichero;
}

ContenidoFichero CarpetaSinEnlaces::leer(const QString& nombre) const {
    ContenidoFichero contenido;
    if (fd_ < 0) return contenido;
    const Abierto abierto = AbrirEn(fd_, nombre);
    if (abierto.clase == ClaseFichero::Fichero) {
        contenido.suma = SumaSha256(abierto.fd);
        if (contenido.suma.isEmpty()) return contenido;
        contenido.ejecutable = (abierto.modo & S_IXUSR) != 0;
    }
    contenido.clase = abierto.clase;
    return contenido;
}

bool CarpetaSinEnlaces::mismoFichero(const QString& uno, const QString& otro) const {
    struct stat a {};
    struct stat b {};
    return fd_ >= 0 &&
           ::fstatat(fd_, QFile::encodeName(uno).constData(), &a, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstatat(fd_, QFile::encodeName(otro).constData(), &b, AT_SYMLINK_NOFOLLOW) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int CarpetaSinEnlaces::quitar(const QString& nombre) const {
    if (fd_ < 0) return codigo_;
    return ::unlinkat(fd_, QFile::encodeName(nombre).constData(), 0) == 0 ? 0 : errno;
}

int CarpetaSinEnlaces::quitarCarpeta(const QString& nombre) const {
    if (fd_ < 0) return codigo_;
    const QByteArray nativo = QFile::encodeName(nombre);
    if (::unlinkat(fd_, nativo.constData(), AT_REMOVEDIR) == 0) return 0;
    const int codigo = errno;
    if (codigo == ENOTDIR && clase(nombre) == ClaseFichero::Enlace) return quitar(nombre);
    return codigo;
}

int CarpetaSinEnlaces::renombrar(const QString& desde, const QString& hasta) const {
    if (fd_ < 0) return codigo_;
    return ::renameat(fd_, QFile::encodeName(desde).constData(), fd_,
                      QFile::encodeName(hasta).constData()) == 0
               ? 0
               : errno;
}

void CarpetaSinEnlaces::quitarTemporales(const QString& nombre) const {
    if (fd_ >= 0) BorrarTemporalesEn(fd_, nombre);
}

QString CarpetaSinEnlaces::ruta(const QString& nombre) const {
    // The system's name of the descriptor leads to the folder opened, whatever its path holds now.
    return QStringLiteral("/proc/self/fd/%1/%2").arg(fd_).arg(nombre);
}

NombreSinEnlaces::NombreSinEnlaces(const QString& carpeta, const QString& ruta)
    : carpeta(carpeta, ruta.left(qMax<qsizetype>(ruta.lastIndexOf(u'/'), 0))),
      nombre(ruta.mid(ruta.lastIndexOf(u'/') + 1)) {}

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
            leido.bytes = f.read(kMaximoBytesFichero + 1);
            return f.error() == QFileDevice::NoError && leido.bytes.size() <= kMaximoBytesFichero;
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
