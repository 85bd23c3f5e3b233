#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A small file system of its own (tmpfs) mounted on a new folder, to fill and see what a full disk
// does. Mounting needs root: where the system refuses it, montado() is false and the test skips.
// Unmounted when it goes, even with files still open on it.
class DiscoPequeno {
public:
    DiscoPequeno(const QString& carpeta, int kilobytes) : carpeta_(carpeta) {
        QDir().mkpath(carpeta_);
        const QByteArray opciones = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
        montado_ = ::mount("tmpfs", QFile::encodeName(carpeta_).constData(), "tmpfs",
                           MS_NOSUID | MS_NODEV | MS_NOEXEC, opciones.constData()) == 0;
    }
    ~DiscoPequeno() {
        if (montado_)
            ::umount2(QFile::encodeName(carpeta_).constData(), MNT_DETACH);
    }
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool montado() const { return montado_; }
    QString ruta(const QString& nombre) const { return carpeta_ + u'/' + nombre; }

    // A file takes every free block, until vaciar() deletes it.
    void llenar() const {
        const int fd = ::open(QFile::encodeName(ruta(QStringLiteral("relleno"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        const QByteArray bloque(4096, 'x');
        while (fd >= 0 && ::write(fd, bloque.constData(), bloque.size()) > 0) {
        }
        if (fd >= 0)
            ::close(fd);
    }
    void vaciar() const { QFile::remove(ruta(QStringLiteral("relleno"))); }

private:
    QString carpeta_;
    bool montado_ = false;
};
