#include "forms/output/fichero_telematico.h"

#include "core/globales.h"

#include <QDir>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Written under a temporary name beside the file (owner-only, created exclusively) and renamed
// over it once whole, so that nobody ever meets half a file and a failure leaves none.
bool GrabarEntero(const QString& ruta, const QByteArray& bytes, QString& fallo) {
    QTemporaryFile temporal(ruta + QStringLiteral(".XXXXXX"));
    temporal.setAutoRemove(true);
    if (!temporal.open()) {
        fallo = temporal.errorString();
        return false;
    }
    temporal.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (temporal.write(bytes) != bytes.size()) {
        fallo = temporal.errorString();
        return false;
    }
    temporal.close();
    if (::rename(QFile::encodeName(temporal.fileName()).constData(),
                 QFile::encodeName(ruta).constData()) != 0) {
        fallo = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    temporal.setAutoRemove(false);
    return true;
}

// The work copy, in the private scratch folder: replaced in place, owner-only.
bool GrabarTrabajo(const QString& ruta, const QByteArray& bytes, QString& fallo) {
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        fallo = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0600);
    qsizetype escrito = 0;
    while (escrito < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + escrito, bytes.size() - escrito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fallo = QString::fromLocal8Bit(std::strerror(n < 0 ? errno : EIO));
            ::close(fd);
            return false;
        }
        escrito += n;
    }
    return ::close(fd) == 0;
}

} // namespace

QString PeriodoTelematico(const QString& periodo) {
    return periodo.size() == 1 ? periodo + u'T' : periodo;
}

QString EnmarcarAutoliquidacion(const QString& modelo, const QString& periodoTexto,
                                const QStringList& registros) {
    const QString anyo = QString::number(kAnyoFiscal);
    QString texto;
    texto.reserve(400 + registros.size() * 1700);
    texto += QStringLiteral("<T") + modelo + u'0' + anyo + periodoTexto + QStringLiteral("0000><AUX>");
    texto += QString(300, u' ');
    texto += QStringLiteral("</AUX>");
    for (const QString& r : registros) texto += r;
    texto += QStringLiteral("</T") + modelo + u'0' + anyo + periodoTexto + QStringLiteral("0000>");
    return texto;
}

EntregaFichero GrabarFicheroTelematico(const QByteArray& bytes, const QString& carpetaTrabajo,
                                       const QString& nombreTrabajo, const QString& directorio,
                                       const QString& fichero) {
    EntregaFichero entrega;
    QString fallo;
    if (carpetaTrabajo.isEmpty() ||
        !GrabarTrabajo(QDir(carpetaTrabajo).filePath(nombreTrabajo), bytes, fallo)) {
        entrega.fallo = QStringLiteral("No se puede grabar el fichero de trabajo %1 en la carpeta "
                                       "temporal: %2")
                            .arg(nombreTrabajo, fallo);
        return entrega;
    }
    const QString destino = QDir(directorio).filePath(fichero);
    if (!GrabarEntero(destino, bytes, fallo)) {
        entrega.fallo = QStringLiteral("No se puede grabar el fichero %1: %2.\n\nCompruebe que el "
                                       "directorio existe y que tiene permiso para escribir en él.")
                            .arg(QDir::toNativeSeparators(destino), fallo);
        return entrega;
    }
    entrega.grabado = true;
    entrega.rutaDestino = destino;
    return entrega;
}
