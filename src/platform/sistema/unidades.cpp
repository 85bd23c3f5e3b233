#include "platform/sistema/unidades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// File systems reached over the network, also when mounted through FUSE ("fuse.sshfs").
bool EsDeRed(QStringView tipo) {
    static const QStringList tipos = {
        QStringLiteral("nfs"),   QStringLiteral("nfs4"),      QStringLiteral("cifs"),
        QStringLiteral("smb3"),  QStringLiteral("smbfs"),     QStringLiteral("ncpfs"),
        QStringLiteral("afs"),   QStringLiteral("coda"),      QStringLiteral("9p"),
        QStringLiteral("ceph"),  QStringLiteral("glusterfs"), QStringLiteral("lustre"),
        QStringLiteral("davfs"), QStringLiteral("sshfs"),     QStringLiteral("rclone"),
        QStringLiteral("s3fs"),
    };
    if (tipo.startsWith(u"fuse.")) tipo = tipo.mid(5);
    return tipos.contains(tipo.toString());
}

// Optical discs, RAM disks and the kernel's own file systems: nothing the program should keep data
// on, so none of them is a fixed or removable drive.
bool EsOtra(QStringView tipo) {
    static const QStringList tipos = {
        QStringLiteral("iso9660"),   QStringLiteral("udf"),         QStringLiteral("tmpfs"),
        QStringLiteral("ramfs"),     QStringLiteral("devtmpfs"),    QStringLiteral("proc"),
        QStringLiteral("sysfs"),     QStringLiteral("devpts"),      QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"),   QStringLiteral("securityfs"),  QStringLiteral("debugfs"),
        QStringLiteral("tracefs"),   QStringLiteral("pstore"),      QStringLiteral("bpf"),
        QStringLiteral("configfs"),  QStringLiteral("mqueue"),      QStringLiteral("hugetlbfs"),
        QStringLiteral("autofs"),    QStringLiteral("binfmt_misc"), QStringLiteral("fusectl"),
        QStringLiteral("efivarfs"),  QStringLiteral("nsfs"),        QStringLiteral("rpc_pipefs"),
        QStringLiteral("selinuxfs"),
    };
    return tipos.contains(tipo.toString());
}

// The mount table writes a blank, tab, line break or backslash in a field as "\" and three octal
// digits.
QString Desescapar(QStringView campo) {
    QString r;
    r.reserve(campo.size());
    for (qsizetype i = 0; i < campo.size(); ++i) {
        if (campo[i] == u'\\' && i + 3 < campo.size()) {
            bool ok = false;
            const int codigo = campo.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                r += QChar(codigo);
                i += 3;
                continue;
            }
        }
        r += campo[i];
    }
    return r;
}

bool Contiene(QStringView punto, QStringView ruta) {
    if (punto == u"/") return true;
    return ruta == punto ||
           (ruta.startsWith(punto) && ruta.size() > punto.size() && ruta[punto.size()] == u'/');
}

// The removable flag of the disk that holds a mount: its block device found through the device
// number of the mount point (a partition's flag is its disk's).
bool DispositivoExtraible(const Unidades::Montaje& montaje) {
    struct stat datos {};
    if (::stat(QFile::encodeName(montaje.punto).constData(), &datos) != 0) return false;
    const QString enlace =
        QStringLiteral("/sys/dev/block/%1:%2").arg(major(datos.st_dev)).arg(minor(datos.st_dev));
    QString dispositivo = QFileInfo(enlace).canonicalFilePath();
    if (dispositivo.isEmpty()) return false;
    if (QFile::exists(dispositivo + QStringLiteral("/partition")))
        dispositivo = QFileInfo(dispositivo).path();
    QFile marca(dispositivo + QStringLiteral("/removable"));
    if (!marca.open(QIODevice::ReadOnly)) return false;
    return marca.readAll().trimmed() == "1";
}

} // namespace

namespace Unidades {

QList<Montaje> LeerTablaMontajes(QStringView texto) {
    QList<Montaje> montajes;
    for (QStringView linea : texto.split(u'\n')) {
        const auto campos = linea.trimmed().split(u' ', Qt::SkipEmptyParts);
        if (campos.size() < 3 || !campos[1].startsWith(u'/')) continue;
        montajes.append({Desescapar(campos[0]), Desescapar(campos[1]), Desescapar(campos[2])});
    }
    return montajes;
}

std::optional<Montaje> MontajeDeRuta(const QList<Montaje>& montajes, QStringView ruta) {
    const Montaje* elegido = nullptr;
    for (const Montaje& m : montajes) {
        if (Contiene(m.punto, ruta) && (!elegido || m.punto.size() >= elegido->punto.size()))
            elegido = &m;
    }
    if (!elegido) return std::nullopt;
    return *elegido;
}

int TipoSegunMontajes(QStringView tablaMontajes, QStringView ruta,
                      const std::function<bool(const Montaje&)>& extraible) {
    if (!ruta.startsWith(u'/')) return Otra;
    const QString limpia = QDir::cleanPath(ruta.toString());
    const auto montaje = MontajeDeRuta(LeerTablaMontajes(tablaMontajes), limpia);
    if (!montaje) return Otra;
    if (EsDeRed(montaje->tipo)) return Red;
    if (EsOtra(montaje->tipo)) return Otra;
    return extraible(*montaje) ? Extraible : Fija;
}

int TipoUnidad(const QString& ruta) {
    const QString real = QFileInfo(ruta).canonicalFilePath();
    if (real.isEmpty()) return Otra;
    QFile tabla(QStringLiteral("/proc/self/mounts"));
    if (!tabla.open(QIODevice::ReadOnly)) return Otra;
    // The kernel writes the table as bytes; paths are in the local 8-bit encoding.
    return TipoSegunMontajes(QFile::decodeName(tabla.readAll()), real, DispositivoExtraible);
}

} // namespace Unidades
