#include "utilities/instalar_actualizacion.h"

#include "core/globales.h"
#include "platform/sistema/fichero_entero.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Actualizacion {
namespace {

// Beside its target, a new file waits under this suffix until every file has been written, and
// the old file under the other until every new one is in place.
const QString kSufijoPreparado = QStringLiteral(".actualizacion");
const QString kSufijoRespaldo = QStringLiteral(".respaldo");

QString gProgramaInstalado;
QByteArray gSumaInstalado;

// A file opened for reading, each part of the way looked at without following links.
struct Abierto {
    Contenido::Clase clase = Contenido::Clase::Falta;
    bool ejecutable = false;
    int fd = -1;

    Abierto() = default;
    Abierto(Abierto&& otro) noexcept
        : clase(otro.clase), ejecutable(otro.ejecutable), fd(std::exchange(otro.fd, -1)) {}
    Abierto& operator=(Abierto&&) = delete;
    ~Abierto() {
        if (fd >= 0) ::close(fd);
    }
};

Abierto AbrirSinEnlaces(const QString& carpeta, const QString& nombre) {
    using Clase = Contenido::Clase;
    Abierto abierto;
    QString ruta = carpeta.endsWith(u'/') ? carpeta.chopped(1) : carpeta;
    const QStringList partes = nombre.split(u'/');
    struct stat datos {};
    for (qsizetype i = 0; i < partes.size(); ++i) {
        ruta += u'/' + partes.at(i);
        if (::lstat(QFile::encodeName(ruta).constData(), &datos) != 0) return abierto;
        if (S_ISLNK(datos.st_mode)) {
            abierto.clase = Clase::Enlace;
            return abierto;
        }
        const bool ultima = i == partes.size() - 1;
        if (!ultima && !S_ISDIR(datos.st_mode)) return abierto;
        if (ultima && !S_ISREG(datos.st_mode)) {
            abierto.clase = Clase::NoEsFichero;
            return abierto;
        }
    }
    abierto.fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (abierto.fd < 0) {
        if (errno == ELOOP) abierto.clase = Clase::Enlace;
        return abierto;
    }
    // What was opened, should the name have changed hands since it was looked at.
    if (::fstat(abierto.fd, &datos) != 0 || !S_ISREG(datos.st_mode)) {
        abierto.clase = Clase::NoEsFichero;
        return abierto;
    }
    abierto.clase = Clase::Fichero;
    abierto.ejecutable = (datos.st_mode & S_IXUSR) != 0;
    return abierto;
}

// The SHA-256 of the file at carpeta/nombre, never read through a link.
Contenido LeerSinEnlaces(const QString& carpeta, const QString& nombre) {
    const Abierto abierto = AbrirSinEnlaces(carpeta, nombre);
    Contenido contenido;
    if (abierto.clase != Contenido::Clase::Fichero) {
        contenido.clase = abierto.clase;
        return contenido;
    }
    contenido.suma = SumaSha256(abierto.fd);
    if (contenido.suma.isEmpty()) return contenido; // unreadable: as missing
    contenido.clase = Contenido::Clase::Fichero;
    contenido.ejecutable = abierto.ejecutable;
    return contenido;
}

// A folder's listing, never read through a link; its bytes only when it is a file.
struct Listado {
    Contenido::Clase clase = Contenido::Clase::Falta;
    QByteArray bytes;
};

Listado LeerListado(const QString& carpeta) {
    const Abierto abierto = AbrirSinEnlaces(carpeta, kListado);
    Listado listado;
    if (abierto.clase != Contenido::Clase::Fichero) {
        listado.clase = abierto.clase;
        return listado;
    }
    QFile f;
    if (!f.open(abierto.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return listado;
    listado.bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return listado;
    listado.clase = Contenido::Clase::Fichero;
    return listado;
}

bool SinPermiso(int codigo) {
    return codigo == EACCES || codigo == EPERM || codigo == EROFS;
}

QString FalloGrabacion(const QString& nombre, const ResultadoFichero& resultado) {
    if (SinPermiso(resultado.codigo)) return kAdministrador;
    return QStringLiteral("No se ha podido grabar el fichero %1 del programa: %2")
        .arg(nombre, resultado.motivo);
}

// The nearest folder of the path that exists.
QString CarpetaExistente(QString ruta) {
    while (!QFileInfo(ruta).isDir()) {
        const qsizetype barra = ruta.lastIndexOf(u'/', ruta.endsWith(u'/') ? -2 : -1);
        if (barra <= 0) return QStringLiteral("/");
        ruta.truncate(barra);
    }
    return ruta;
}

// The program directory and every folder a file goes to must take new files.
QString ComprobarEscritura(const QString& programa, const QList<FicheroVerificado>& ficheros) {
    QSet<QString> carpetas{CarpetaExistente(programa)};
    for (const auto& f : ficheros) {
        const QString destino = programa + f.nombre;
        if (QFileInfo(destino).isDir())
            return QStringLiteral("No se puede instalar el fichero %1: en el directorio del "
                                  "programa hay una carpeta con ese nombre.")
                .arg(f.nombre);
        carpetas.insert(CarpetaExistente(QFileInfo(destino).path()));
    }
    for (const QString& carpeta : carpetas)
        if (::access(QFile::encodeName(carpeta).constData(), W_OK) != 0 && SinPermiso(errno))
            return kAdministrador;
    return {};
}

// What an installation has made so far, to be taken away again when it is given up before any
// program file has been replaced.
struct Hecho {
    QStringList carpetas; // in the order made, each inside the ones before
    QStringList ficheros;

    void deshacer() const {
        for (auto f = ficheros.crbegin(); f != ficheros.crend(); ++f)
            QFile::remove(*f);
        for (auto c = carpetas.crbegin(); c != carpetas.crend(); ++c)
            ::rmdir(QFile::encodeName(*c).constData());
    }
};

// Makes the folder and the missing ones above it; false when one cannot be made.
bool CrearCarpeta(const QString& carpeta, Hecho& hecho) {
    QStringList faltan;
    for (QString c = carpeta; !QFileInfo(c).isDir(); c = QFileInfo(c).path()) {
        if (c == QFileInfo(c).path()) return false;
        faltan.prepend(c);
    }
    for (const QString& c : faltan) {
        if (::mkdir(QFile::encodeName(c).constData(), 0755) != 0 && errno != EEXIST) return false;
        hecho.carpetas.append(c);
    }
    return true;
}

QString FalloCarpeta(const QString& carpeta) {
    if (SinPermiso(errno)) return kAdministrador;
    return QStringLiteral("No se ha podido crear la carpeta %1.").arg(carpeta);
}

int ModoDe(const QString& ruta) {
    struct stat datos {};
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0) return 0644;
    return static_cast<int>(datos.st_mode & 0777);
}

// Makes the renames of a folder last.
void SincronizarCarpeta(const QString& carpeta) {
    const int fd =
        ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Copies a checked file from its package beside its target, hashing the very bytes it writes in
// the same pass: the copy is kept only when they still have the SHA-256 checked, so that a package
// changed since it was checked is never installed.
QString Preparar(const FicheroVerificado& f, const QString& preparado, int modo) {
    const Abierto origen = AbrirSinEnlaces(f.paquete, f.nombre);
    if (origen.clase != Contenido::Clase::Fichero) return FalloContenido(origen.clase, f.nombre);
    FicheroEntero copia(preparado, modo);
    QCryptographicHash suma(QCryptographicHash::Sha256);
    if (!copia.copiarDe(origen.fd, &suma)) return FalloGrabacion(f.nombre, copia.resultado());
    if (suma.result() != f.suma) return FalloSuma(f.nombre);
    const ResultadoFichero r = copia.terminar();
    if (!r.grabado()) return FalloGrabacion(f.nombre, r);
    return {};
}

// Keeps the program file at destino under a second name until every new file is in place, so
// that it can be put back should one fail: the same file where the disk allows it, else a copy.
QString Respaldar(const QString& destino, const QString& nombre) {
    const QByteArray desde = QFile::encodeName(destino);
    const QByteArray respaldo = QFile::encodeName(destino + kSufijoRespaldo);
    ::unlink(respaldo.constData()); // left by an installation that was stopped
    if (::link(desde.constData(), respaldo.constData()) == 0) return {};
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS) {
        ResultadoFichero r;
        r.codigo = errno;
        r.motivo = MotivoFalloFichero(r.codigo);
        return FalloGrabacion(nombre, r);
    }
    const int fd = ::open(desde.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("No se ha podido leer el fichero %1 del programa.").arg(nombre);
    FicheroEntero copia(destino + kSufijoRespaldo, ModoDe(destino));
    copia.copiarDe(fd);
    ::close(fd);
    const ResultadoFichero r = copia.terminar();
    return r.grabado() ? QString() : FalloGrabacion(nombre, r);
}

// Keeps in the folder of the running version the files about to be replaced, and lists the folder.
// Files kept by an earlier attempt are left as they are, listing included, should this one be
// given up; only a folder made now goes away again.
QString Conservar(const QString& programa, const QList<FicheroVerificado>& ficheros,
                  const Programa& propio, const Observador& observador, Hecho& hecho) {
    const QString anterior = programa + CarpetaAnterior(propio.version) + u'/';
    const bool nueva = !QFileInfo(anterior).isDir();
    for (const auto& f : ficheros) {
        const QString destino = programa + f.nombre;
        if (!QFileInfo(destino).isFile()) continue;
        const QString guardado = anterior + f.nombre;
        // Kept by an earlier attempt, perhaps after its target was replaced: the old file stays.
        if (!QFileInfo::exists(guardado)) {
            if (!CrearCarpeta(QFileInfo(guardado).path(), hecho))
                return FalloCarpeta(QFileInfo(guardado).path());
            FicheroEntero copia(guardado, ModoDe(destino));
            copia.copiarDe(destino);
            const ResultadoFichero r = copia.terminar();
            if (!r.grabado())
                return FalloGrabacion(CarpetaAnterior(propio.version) + u'/' + f.nombre, r);
            if (nueva) hecho.ficheros.append(guardado);
        }
        if (observador) observador(QStringLiteral("conservado ") + f.nombre);
    }
    QList<FicheroVerificado> conservados;
    QDirIterator it(anterior, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString nombre = ruta.mid(anterior.size());
        if (nombre == kListado) continue;
        const QByteArray suma = SumaSha256(ruta);
        if (suma.isEmpty()) return QStringLiteral("No se ha podido leer el fichero %1.").arg(ruta);
        conservados.append({nombre, suma, false, {}});
    }
    std::sort(conservados.begin(), conservados.end(),
              [](const auto& a, const auto& b) { return a.nombre < b.nombre; });
    if (!conservados.isEmpty()) {
        const ResultadoFichero r =
            GrabarFicheroEntero(anterior + kListado, EscribirListado(propio, conservados), 0644);
        if (!r.grabado())
            return FalloGrabacion(CarpetaAnterior(propio.version) + u'/' + kListado, r);
        if (nueva) hecho.ficheros.append(anterior + kListado);
    }
    if (observador) observador(QStringLiteral("listado"));
    return {};
}

} // namespace

Programa ProgramaPropio() {
    const QString clave =
        IdAplicacion.isEmpty() ? QStringLiteral("RUK") : IdAplicacion.left(3).toUpper();
    return {clave, kAnyoFiscal, kVersion};
}

Verificacion LeerPaquete(const QString& carpeta, const Programa& propio, Sentido sentido) {
    const Listado listado = LeerListado(carpeta);
    if (listado.clase == Contenido::Clase::Enlace) {
        Verificacion v;
        v.fallo = FalloContenido(listado.clase, kListado);
        return v;
    }
    if (listado.clase != Contenido::Clase::Fichero) {
        Verificacion v;
        v.fallo = QStringLiteral("La carpeta no contiene una actualización del programa: falta el "
                                 "fichero %1.")
                      .arg(kListado);
        return v;
    }
    QHash<QString, Contenido> contenidos;
    for (const QString& nombre : NombresListados(listado.bytes))
        contenidos.insert(nombre, LeerSinEnlaces(carpeta, nombre));
    Verificacion v = Verificar(listado.bytes, contenidos, propio, sentido);
    const QString paquete = carpeta.endsWith(u'/') ? carpeta : carpeta + u'/';
    for (FicheroVerificado& f : v.ficheros)
        f.paquete = paquete;
    return v;
}

QString Instalar(const QString& programa, const QList<FicheroVerificado>& ficheros,
                 const std::optional<Programa>& conservar, const Observador& observador) {
    if (!QFileInfo(programa).isDir())
        return QStringLiteral("No existe el directorio del programa %1.").arg(programa);
    if (QString fallo = ComprobarEscritura(programa, ficheros); !fallo.isEmpty()) return fallo;
    QSet<QString> nombres;
    for (const auto& f : ficheros)
        nombres.insert(f.nombre);
    for (const auto& f : ficheros)
        for (const QString& sufijo : {kSufijoPreparado, kSufijoRespaldo})
            if (nombres.contains(f.nombre + sufijo))
                return QStringLiteral("El fichero %1 de la actualización no es válido: su nombre "
                                      "ha de ser una ruta relativa dentro de la carpeta de la "
                                      "actualización.")
                    .arg(f.nombre + sufijo);
    Hecho hecho;
    const auto abandonar = [&hecho](QString fallo) {
        hecho.deshacer();
        return fallo;
    };
    if (conservar)
        if (QString fallo = Conservar(programa, ficheros, *conservar, observador, hecho);
            !fallo.isEmpty())
            return abandonar(fallo);

    for (const auto& f : ficheros) {
        const QString destino = programa + f.nombre;
        if (!CrearCarpeta(QFileInfo(destino).path(), hecho))
            return abandonar(FalloCarpeta(QFileInfo(destino).path()));
        // A package carried on a medium that drops the executable bit still leaves a program
        // that runs.
        const bool ejecutable =
            f.ejecutable || (QFileInfo(destino).isFile() && (ModoDe(destino) & 0100));
        if (QString fallo = Preparar(f, destino + kSufijoPreparado, ejecutable ? 0755 : 0644);
            !fallo.isEmpty())
            return abandonar(fallo);
        hecho.ficheros.append(destino + kSufijoPreparado);
        if (observador) observador(QStringLiteral("preparado ") + f.nombre);
    }

    // The files about to be replaced, kept to be put back should a rename fail halfway.
    QList<bool> respaldados;
    for (const auto& f : ficheros) {
        const QString destino = programa + f.nombre;
        struct stat datos {};
        const bool existe = ::lstat(QFile::encodeName(destino).constData(), &datos) == 0;
        if (existe) {
            if (QString fallo = Respaldar(destino, f.nombre); !fallo.isEmpty())
                return abandonar(fallo);
            hecho.ficheros.append(destino + kSufijoRespaldo);
        }
        respaldados.append(existe);
    }
    const auto quitarRespaldos = [&](qsizetype desde) {
        for (qsizetype j = desde; j < ficheros.size(); ++j)
            if (respaldados.at(j))
                QFile::remove(programa + ficheros.at(j).nombre + kSufijoRespaldo);
    };

    QSet<QString> carpetas;
    for (qsizetype i = 0; i < ficheros.size(); ++i) {
        const QString destino = programa + ficheros.at(i).nombre;
        if (::rename(QFile::encodeName(destino + kSufijoPreparado).constData(),
                     QFile::encodeName(destino).constData()) != 0) {
            const int codigo = errno;
            // Back to the old files, so that the program is not left half updated.
            for (qsizetype j = 0; j < i; ++j) {
                const QString colocado = programa + ficheros.at(j).nombre;
                if (respaldados.at(j))
                    ::rename(QFile::encodeName(colocado + kSufijoRespaldo).constData(),
                             QFile::encodeName(colocado).constData());
                else
                    QFile::remove(colocado);
            }
            for (qsizetype j = i; j < ficheros.size(); ++j)
                QFile::remove(programa + ficheros.at(j).nombre + kSufijoPreparado);
            quitarRespaldos(i);
            ResultadoFichero r;
            r.codigo = codigo;
            r.motivo = MotivoFalloFichero(codigo);
            return FalloGrabacion(ficheros.at(i).nombre, r);
        }
        carpetas.insert(QFileInfo(destino).path());
        if (observador) observador(QStringLiteral("colocado ") + ficheros.at(i).nombre);
    }
    quitarRespaldos(0);
    for (const QString& carpeta : carpetas)
        SincronizarCarpeta(carpeta);
    return {};
}

std::optional<VersionConservada> BuscarVersionAnterior(const QString& programa,
                                                       const Programa& propio) {
    std::optional<VersionConservada> encontrada;
    int mayor = -1;
    const QStringList carpetas =
        QDir(programa).entryList({QStringLiteral("anterior-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& carpeta : carpetas) {
        const Listado listado = LeerListado(programa + carpeta);
        if (listado.clase != Contenido::Clase::Fichero) continue;
        const std::optional<Cabecera> cabecera = LeerCabecera(
            QString::fromUtf8(listado.bytes.left(listado.bytes.indexOf('\n'))).remove(u'\r'));
        if (!cabecera || cabecera->clave != propio.clave || cabecera->anyo != propio.anyo ||
            carpeta != CarpetaAnterior(cabecera->version))
            continue;
        const int centesimas = *Centesimas(cabecera->version);
        if (centesimas > mayor) {
            mayor = centesimas;
            encontrada = VersionConservada{programa + carpeta + u'/', cabecera->version};
        }
    }
    return encontrada;
}

void RecordarProgramaInstalado(const QString& ruta) {
    gProgramaInstalado = ruta;
    gSumaInstalado = ruta.isEmpty() ? QByteArray() : SumaSha256(ruta);
}

bool ProgramaVerificado(const QString& ruta) {
    return !gProgramaInstalado.isEmpty() && ruta == gProgramaInstalado &&
           !gSumaInstalado.isEmpty() && SumaSha256(ruta) == gSumaInstalado;
}

} // namespace Actualizacion
