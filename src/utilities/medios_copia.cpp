/*
 * Supplies the drive queries that backup and restore ask, and copies or hashes a stretch of a file
 * a block at a time. MediosActuales answers the system's media, built on first use, unless
 * InstalarMedios has set a pointer to others; that pointer is not owned, so the media it names
 * must outlive every call made while it is set. CopiarTramo and SumaTramo both go through
 * LeerTramo, which stops at the first failed read or refused block and reports which of the two it
 * was.
 */
#include "utilities/medios_copia.h"

#include "core/globales.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/sistema/unidades.h"
#include "utilities/piezas_copia.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <functional>

namespace {

// The nearest directory of the path that exists: the file system that would hold it.
QString CarpetaExistenteMedio(const QString& ruta) {
    // Climbs through parents until one is a directory, or stops at the root when none is;
    // "/media/usb/copias/GEN16.MDB" with no copias folder yet gives "/media/usb".
    QString carpeta = QFileInfo(ruta).absoluteFilePath();
    while (!QFileInfo(carpeta).isDir() && carpeta != QDir::rootPath())
        carpeta = QFileInfo(carpeta).absolutePath();
    return carpeta;
}

MediosCopia MediosDelSistema() {
    MediosCopia m;
    m.tipo = [](const QString& ruta) { return Unidades::TipoUnidad(ruta); };
    m.soloLectura = [](const QString& ruta) {
        const QStorageInfo almacen(CarpetaExistenteMedio(ruta));
        return almacen.isValid() && almacen.isReadOnly();
    };
    m.espacioLibre = [](const QString& ruta) {
        const QStorageInfo almacen(CarpetaExistenteMedio(ruta));
        // An invalid or not-ready volume, such as a drive with no medium, cannot be measured, so
        // the answer is -1 rather than zero.
        if (!almacen.isValid() || !almacen.isReady()) return -1.0;
        return static_cast<double>(almacen.bytesAvailable());
    };
    return m;
}

// Null while no test has installed media; MediosActuales then answers the system's.
const MediosCopia* gMediosInstalados = nullptr;

// Reads the stretch a block at a time and hands each block to cada, which answers false when it
// could not take it (a failed write).
FalloTramo LeerTramo(const QString& origen, qint64 desde, qint64 tamano,
                     const std::function<bool(const char*, qint64)>& cada) {
    QFile fichero(origen);
    if (!fichero.open(QIODevice::ReadOnly) || !fichero.seek(desde)) return FalloTramo::Lectura;
    QByteArray bloque(PiezasCopia::kBloque, Qt::Uninitialized);
    // A negative tamano means from desde to the end: a file of 1000 bytes read from 200 leaves 800
    // to go.
    qint64 quedan = tamano < 0 ? fichero.size() - desde : tamano;
    while (quedan > 0) {
        const qint64 leidos = fichero.read(bloque.data(), qMin<qint64>(quedan, bloque.size()));
        // A read giving nothing before quedan reaches zero means the file is shorter than the
        // stretch, which counts as a failed read.
        if (leidos <= 0) return FalloTramo::Lectura;
        if (!cada(bloque.constData(), leidos)) return FalloTramo::Escritura;
        quedan -= leidos;
    }
    return FalloTramo::Ninguno;
}

} // namespace

const MediosCopia& MediosActuales() {
    // Built once, on the first call, and kept for the life of the program.
    static const MediosCopia sistema = MediosDelSistema();
    return gMediosInstalados ? *gMediosInstalados : sistema;
}

void InstalarMedios(const MediosCopia* medios) {
    gMediosInstalados = medios;
}

bool UnidadPropia(int tipo) {
    return tipo == Unidades::Extraible || tipo == Unidades::Fija;
}

QStringList BasesCopia() {
    return {FicheroGeneral, IdAplicacion + QStringLiteral(".MDB")};
}

FalloTramo CopiarTramo(const QString& origen, qint64 desde, qint64 tamano, FicheroEntero& destino,
                       QCryptographicHash* suma) {
    return LeerTramo(origen, desde, tamano, [&](const char* datos, qint64 n) {
        // Each block is hashed before it is written, so suma covers exactly the bytes handed to
        // destino.
        if (suma) suma->addData(QByteArrayView(datos, n));
        return destino.escribir(datos, n);
    });
}

QByteArray SumaTramo(const QString& origen, qint64 desde, qint64 tamano) {
    QCryptographicHash suma(QCryptographicHash::Sha256);
    const FalloTramo fallo = LeerTramo(origen, desde, tamano, [&](const char* datos, qint64 n) {
        suma.addData(QByteArrayView(datos, n));
        return true;
    });
    // A stretch not read whole gives an empty answer, never the hash of the part that was read.
    return fallo == FalloTramo::Ninguno ? suma.result().toHex() : QByteArray();
}

QString AvisoNoGrabado(const QString& ruta, const QString& motivo) {
    return QStringLiteral("No se ha podido grabar el fichero ") + ruta + QStringLiteral(".\n\n") +
           motivo;
}
