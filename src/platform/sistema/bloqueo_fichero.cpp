#include "platform/sistema/bloqueo_fichero.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

BloqueoFichero::~BloqueoFichero() {
    soltar();
}

BloqueoFichero::BloqueoFichero(BloqueoFichero&& otro) noexcept : fd_(otro.fd_) {
    otro.fd_ = -1;
}

BloqueoFichero& BloqueoFichero::operator=(BloqueoFichero&& otro) noexcept {
    if (this != &otro) {
        soltar();
        fd_ = otro.fd_;
        otro.fd_ = -1;
    }
    return *this;
}

bool BloqueoFichero::tomar(const QString& ruta, bool exclusivo) {
    soltar();
    const QByteArray nativa = QFile::encodeName(ruta);
    const int fd = ::open(nativa.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::flock(fd, (exclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int codigo = errno;
        ::close(fd);
        errno = codigo;
        return false;
    }
    fd_ = fd;
    return true;
}

void BloqueoFichero::soltar() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

bool BloqueoFichero::EnUso(const QString& ruta) {
    if (!QFile::exists(ruta))
        return false;
    BloqueoFichero prueba;
    if (prueba.tomar(ruta, true))
        return false;
    // Could not even open it for reading: that is no lock of ours.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
