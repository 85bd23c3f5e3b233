#include "apoyo/disco_pequeno.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr const char* kRelleno = ".relleno";

// Once per process: mounts made afterwards are seen by this process only and go with it.
void EspacioDeMontajePropio() {
    static const bool hecho = [] {
        return ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    (void)hecho;
}

} // namespace

DiscoPequeno::DiscoPequeno(int kib) {
    if (!dir_.isValid()) {
        fallo_ = QStringLiteral("no temporary directory");
        return;
    }
    EspacioDeMontajePropio();
    const QByteArray opciones = QStringLiteral("size=%1k,mode=0700").arg(kib).toLatin1();
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                opciones.constData()) != 0) {
        fallo_ = QStringLiteral("cannot mount a small tmpfs: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    montado_ = true;
}

DiscoPequeno::~DiscoPequeno() {
    if (montado_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

QString DiscoPequeno::ruta() const {
    return dir_.path() + u'/';
}

QString DiscoPequeno::ruta(const QString& nombre) const {
    return ruta() + nombre;
}

void DiscoPequeno::llenar() {
    ASSERT_TRUE(montado_);
    const QByteArray ruta = QFile::encodeName(this->ruta(QString::fromLatin1(kRelleno)));
    const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    // Big pieces first, then single bytes to the last page.
    const QByteArray trozo(64 * 1024, 'x');
    for (qsizetype tamano : {trozo.size(), qsizetype(4096), qsizetype(1)}) {
        while (::write(fd, trozo.constData(), static_cast<size_t>(tamano)) == tamano) {
        }
    }
    const int codigo = errno;
    ::close(fd);
    ASSERT_EQ(codigo, ENOSPC) << std::strerror(codigo);
}

void DiscoPequeno::vaciar() {
    QFile::remove(ruta(QString::fromLatin1(kRelleno)));
}

void DiscoPequeno::protegerContraEscritura() {
    ASSERT_TRUE(montado_);
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(dir_.path()).constData(), nullptr,
                      MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr),
              0)
        << std::strerror(errno);
}
