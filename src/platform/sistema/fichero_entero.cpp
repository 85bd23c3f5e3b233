#include "platform/sistema/fichero_entero.h"

#include <QCryptographicHash>
#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Files are read a block of this size at a time, whatever their size.
constexpr qsizetype kTrozoLectura = 1 << 20;

// Reads an open file to its end a block at a time and hands each block to cada, which stops the
// reading by answering false. The answer is 0 once the whole file has been read, the errno of a
// read that failed, or -1 when cada stopped it.
int LeerPorTrozos(int fd, const std::function<bool(const char*, qint64)>& cada) {
    QByteArray trozo(kTrozoLectura, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(fd, trozo.data(), static_cast<size_t>(trozo.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (!cada(trozo.constData(), n)) return -1;
    }
}

// The folder of a path, "." when it names none.
QByteArray CarpetaDe(const QByteArray& ruta) {
    const qsizetype barra = ruta.lastIndexOf('/');
    return barra < 0 ? QByteArray(".") : ruta.left(barra == 0 ? 1 : barra);
}

long LargoMaximoNombre(const QByteArray& carpeta) {
    const long maximo = ::pathconf(carpeta.constData(), _PC_NAME_MAX);
    return maximo > 0 ? maximo : NAME_MAX;
}

// The beginning of the temporaries' names of a file of that name, in a folder whose names may be
// maximo long.
QByteArray InicioTemporal(const QByteArray& nombre, long maximo) {
    return nombre.left(qMax<qsizetype>(1, maximo - 7)) + '.';
}

// A temporary is named as its destination, cut so that the name fits wherever the destination's
// does, a dot and six random letters or digits.
QByteArray PrefijoTemporal(const QByteArray& destino) {
    const qsizetype barra = destino.lastIndexOf('/');
    const long maximo = LargoMaximoNombre(CarpetaDe(destino));
    return destino.left(barra + 1) + InicioTemporal(destino.mid(barra + 1), maximo);
}

// Whether a name in the destination's folder is one of its temporaries, given the temporaries'
// common beginning (PrefijoTemporal without its folder).
bool NombreTemporal(const QByteArray& inicio, const QByteArray& nombre) {
    if (nombre.size() != inicio.size() + 6 || !nombre.startsWith(inicio)) return false;
    const QByteArray azar = nombre.mid(inicio.size());
    return std::all_of(azar.cbegin(), azar.cend(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

} // namespace

QString MotivoFalloFichero(int codigo) {
    switch (codigo) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("No hay espacio suficiente en el disco.");
    case EFBIG:
        return QStringLiteral("El fichero es más grande de lo que admite el disco.");
    case ENAMETOOLONG:
        return QStringLiteral("El nombre del fichero es demasiado largo.");
    case ENOENT:
        return QStringLiteral("No existe la carpeta de destino.");
    case ENOTDIR:
        return QStringLiteral("Una parte de la ruta no es una carpeta.");
    case EISDIR:
        return QStringLiteral("Ya existe una carpeta con ese nombre.");
    case EACCES:
    case EPERM:
        return QStringLiteral("No tiene permiso para escribir en la carpeta de destino.");
    case EROFS:
        return QStringLiteral("El disco está protegido contra escritura.");
    case EIO:
        return QStringLiteral("Error de lectura o escritura en el disco.");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("El fichero está siendo utilizado por otro programa.");
    case ELOOP:
        return QStringLiteral("La ruta tiene demasiados enlaces simbólicos.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Hay demasiados ficheros abiertos.");
    default:
        // The system's own words, with the number a technician can look up.
        return QStringLiteral("Error del sistema %1: %2.")
            .arg(codigo)
            .arg(QString::fromLocal8Bit(std::strerror(codigo)));
    }
}

// The temporary as a device: writes are gathered in a buffer of its own and go to the file through
// escribir, so that a failure is kept by the file and not lost in a device's flush.
class FicheroEntero::Dispositivo final : public QIODevice {
public:
    explicit Dispositivo(FicheroEntero& fichero) : fichero_(fichero) {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~Dispositivo() override { vaciar(); }

    void close() override {
        vaciar();
        QIODevice::close();
    }
    bool seek(qint64 posicion) override {
        if (!vaciar() || ::lseek(fichero_.fd_, posicion, SEEK_SET) < 0) {
            fichero_.fallar(errno ? errno : EIO);
            return false;
        }
        return QIODevice::seek(posicion);
    }
    bool vaciar() {
        if (!pendiente_.isEmpty()) {
            fichero_.escribir(pendiente_);
            pendiente_.clear();
        }
        return fichero_.resultado_.grabado();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* datos, qint64 tamano) override {
        if (!fichero_.resultado_.grabado()) return -1;
        pendiente_.append(datos, tamano);
        if (pendiente_.size() >= kTrozo && !vaciar()) return -1;
        return tamano;
    }

private:
    static constexpr qsizetype kTrozo = 1 << 16;
    FicheroEntero& fichero_;
    QByteArray pendiente_;
};

FicheroEntero::FicheroEntero(const QString& destino, int modo)
    : destino_(QFile::encodeName(destino)), modo_(modo) {
    const qsizetype barra = destino_.lastIndexOf('/');
    const QByteArray nombre = destino_.mid(barra + 1);
    if (nombre.isEmpty()) {
        fallar(destino_.isEmpty() ? ENOENT : EISDIR);
        return;
    }
    // Told now, before anything is written, rather than by the final rename.
    if (nombre.size() > LargoMaximoNombre(CarpetaDe(destino_))) {
        fallar(ENAMETOOLONG);
        return;
    }
    temporal_ = PrefijoTemporal(destino_) + "XXXXXX";
    fd_ = ::mkostemp(temporal_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        temporal_.clear();
        fallar(errno);
        return;
    }
    // mkostemp makes it 0600; any other mode is set on the descriptor, past the umask.
    if ((modo_ & 07777) != 0600 && ::fchmod(fd_, static_cast<mode_t>(modo_)) != 0) fallar(errno);
}

FicheroEntero::~FicheroEntero() {
    dispositivo_.reset();
    descartar();
}

bool FicheroEntero::fallar(int codigo) {
    if (resultado_.grabado()) {
        resultado_.codigo = codigo != 0 ? codigo : EIO;
        resultado_.motivo = MotivoFalloFichero(resultado_.codigo);
    }
    return false;
}

bool FicheroEntero::escribir(const QByteArray& bytes) {
    return escribir(bytes.constData(), bytes.size());
}

bool FicheroEntero::escribir(const char* datos, qint64 tamano) {
    if (fd_ < 0 || terminado_) return fallar(EBADF);
    if (!resultado_.grabado()) return false;
    while (tamano > 0) {
        const ssize_t n = ::write(fd_, datos, static_cast<size_t>(tamano));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fallar(n < 0 ? errno : EIO);
        datos += n;
        tamano -= n;
    }
    return true;
}

bool FicheroEntero::copiarDe(const QString& origen) {
    if (!resultado_.grabado()) return false;
    const int fd = AbrirFicheroParaLeer(origen);
    if (fd < 0) return fallar(errno);
    copiarDe(fd);
    ::close(fd);
    return resultado_.grabado();
}

bool FicheroEntero::copiarDe(int origen, QCryptographicHash* suma) {
    if (!resultado_.grabado()) return false;
    const int codigo = LeerPorTrozos(origen, [&](const char* datos, qint64 tamano) {
        if (suma) suma->addData(QByteArrayView(datos, tamano));
        return escribir(datos, tamano);
    });
    // -1: the write failed, and has been kept.
    if (codigo > 0) fallar(codigo);
    return resultado_.grabado();
}

QIODevice& FicheroEntero::dispositivo() {
    if (!dispositivo_) dispositivo_ = std::make_unique<Dispositivo>(*this);
    return *dispositivo_;
}

QString FicheroEntero::rutaTemporal() {
    rutaCedida_ = true;
    return QFile::decodeName(temporal_);
}

bool FicheroEntero::cerrarTemporal() {
    if (dispositivo_ && dispositivo_->isOpen()) dispositivo_->close();
    if (!resultado_.grabado()) return false;
    // On the disk before it takes the old file's place: a crash then leaves one or the other.
    if (::fsync(fd_) != 0) return fallar(errno);
    // Linux closes the descriptor even when close is interrupted.
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) return fallar(errno);
    if (!rutaCedida_) return true;
    // A writer given the path may have put a file of its own there: that one is synced, and it
    // must be a plain file of the mode asked for.
    const int fd = ::open(temporal_.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return fallar(errno);
    struct stat datos {};
    int codigo = 0;
    if (::fstat(fd, &datos) != 0)
        codigo = errno;
    else if (!S_ISREG(datos.st_mode))
        codigo = EINVAL;
    else if (::fchmod(fd, static_cast<mode_t>(modo_)) != 0 || ::fsync(fd) != 0)
        codigo = errno;
    ::close(fd);
    return codigo == 0 || fallar(codigo);
}

bool FicheroEntero::ponerEnSuSitio(bool reemplazar) {
    const char* desde = temporal_.constData();
    const char* hasta = destino_.constData();
    if (reemplazar) {
        if (::rename(desde, hasta) != 0) return fallar(errno);
    } else if (::link(desde, hasta) == 0 || errno == EEXIST) {
        // A hard link fails on an existing name; the temporary goes either way.
        ::unlink(desde);
    } else if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS) {
        return fallar(errno);
    } else if (::renameat2(AT_FDCWD, desde, AT_FDCWD, hasta, RENAME_NOREPLACE) != 0 &&
               errno != EEXIST) {
        // Neither hard links nor a rename that refuses to replace: a look before the rename.
        if (errno != EINVAL && errno != ENOSYS) return fallar(errno);
        struct stat datos {};
        if (::lstat(hasta, &datos) != 0 && ::rename(desde, hasta) != 0) return fallar(errno);
    }
    temporal_.clear();
    // The rename itself on the disk. Best effort: lost in a crash, it leaves the old file whole.
    SincronizarCarpeta(QFile::decodeName(CarpetaDe(destino_)));
    return true;
}

void FicheroEntero::descartar() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temporal_.isEmpty()) {
        ::unlink(temporal_.constData());
        temporal_.clear();
    }
}

ResultadoFichero FicheroEntero::terminar() {
    if (!terminado_) {
        if (fd_ >= 0 && cerrarTemporal()) ponerEnSuSitio(true);
        terminado_ = true;
        descartar();
    }
    return resultado_;
}

ResultadoFichero FicheroEntero::terminarSinReemplazar() {
    if (!terminado_) {
        if (fd_ >= 0 && cerrarTemporal()) ponerEnSuSitio(false);
        terminado_ = true;
        descartar();
    }
    return resultado_;
}

void BorrarTemporalesDe(const QString& destino) {
    const QByteArray ruta = QFile::encodeName(destino);
    const int carpeta = ::open(CarpetaDe(ruta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (carpeta < 0) return;
    BorrarTemporalesEn(carpeta, QFile::decodeName(ruta.mid(ruta.lastIndexOf('/') + 1)));
    ::close(carpeta);
}

void BorrarTemporalesEn(int carpeta, const QString& nombre) {
    const long maximo = ::fpathconf(carpeta, _PC_NAME_MAX);
    const QByteArray inicio =
        InicioTemporal(QFile::encodeName(nombre), maximo > 0 ? maximo : NAME_MAX);
    // Read through a descriptor of its own, which closedir closes.
    const int lectura = ::fcntl(carpeta, F_DUPFD_CLOEXEC, 0);
    if (lectura < 0) return;
    DIR* entradas = ::fdopendir(lectura);
    if (!entradas) {
        ::close(lectura);
        return;
    }
    ::rewinddir(entradas);
    QList<QByteArray> temporales;
    while (const dirent* entrada = ::readdir(entradas)) {
        const QByteArray temporal(entrada->d_name);
        if (NombreTemporal(inicio, temporal)) temporales.append(temporal);
    }
    ::closedir(entradas);
    // A name, never what a link of that name leads to.
    for (const QByteArray& temporal : temporales)
        ::unlinkat(carpeta, temporal.constData(), 0);
}

bool EsTemporalDe(const QString& ruta, const QString& destino) {
    const QByteArray prefijo = PrefijoTemporal(QFile::encodeName(destino));
    const QByteArray nativa = QFile::encodeName(ruta);
    const qsizetype barra = prefijo.lastIndexOf('/');
    return nativa.left(nativa.lastIndexOf('/') + 1) == prefijo.left(barra + 1) &&
           NombreTemporal(prefijo.mid(barra + 1), nativa.mid(barra + 1));
}

void SincronizarCarpeta(const QString& carpeta) {
    const int fd =
        ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

ResultadoFichero GrabarFicheroEntero(const QString& destino, const QByteArray& bytes, int modo) {
    FicheroEntero fichero(destino, modo);
    fichero.escribir(bytes);
    return fichero.terminar();
}

int AbrirFicheroParaLeer(const QString& ruta, bool enlaces) {
    // A pipe in the name is opened without waiting for a writer, and then refused like anything
    // else that is no file: nothing waits on it.
    const int fd = ::open(QFile::encodeName(ruta).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (enlaces ? 0 : O_NOFOLLOW));
    if (fd < 0) return -1;
    if (ModoSiEsFichero(fd) < 0) {
        const int motivo = errno;
        ::close(fd);
        errno = motivo;
        return -1;
    }
    return fd;
}

int ModoSiEsFichero(int fd) {
    struct stat datos {};
    if (::fstat(fd, &datos) != 0) return -1;
    if (!S_ISREG(datos.st_mode)) {
        errno = S_ISDIR(datos.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    const int estado = ::fcntl(fd, F_GETFL);
    if (estado < 0 || ::fcntl(fd, F_SETFL, estado & ~O_NONBLOCK) != 0) return -1;
    return static_cast<int>(datos.st_mode & 0777);
}

QByteArray SumaSha256(const QString& ruta, bool enlaces) {
    const int fd = AbrirFicheroParaLeer(ruta, enlaces);
    if (fd < 0) return {};
    QByteArray suma = SumaSha256(fd);
    ::close(fd);
    return suma;
}

QByteArray SumaSha256(int fd) {
    QCryptographicHash suma(QCryptographicHash::Sha256);
    const int codigo = LeerPorTrozos(fd, [&suma](const char* datos, qint64 tamano) {
        suma.addData(QByteArrayView(datos, tamano));
        return true;
    });
    return codigo == 0 ? suma.result() : QByteArray();
}
