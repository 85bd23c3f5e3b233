#include "utilities/instalar_actualizacion.h"

#include "core/globales.h"
#include "platform/sistema/fichero_entero.h"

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

namespace Actualizacion {
namespace {

// Beside its target, a new file waits under this suffix until every file has been written.
const QString kSufijoPreparado = QStringLiteral(".actualizacion");

QString gProgramaInstalado;
QByteArray gSumaInstalado;

// The file at carpeta/nombre, each part of the way looked at without following links.
Contenido LeerSinEnlaces(const QString& carpeta, const QString& nombre) {
    using Clase = Contenido::Clase;
    Contenido contenido;
    QString ruta = carpeta.endsWith(u'/') ? carpeta.chopped(1) : carpeta;
    const QStringList partes = nombre.split(u'/');
    struct stat datos {};
    for (qsizetype i = 0; i < partes.size(); ++i) {
        ruta += u'/' + partes.at(i);
        if (::lstat(QFile::encodeName(ruta).constData(), &datos) != 0) return contenido;
        if (S_ISLNK(datos.st_mode)) {
            contenido.clase = Clase::Enlace;
            return contenido;
        }
        const bool ultima = i == partes.size() - 1;
        if (!ultima && !S_ISDIR(datos.st_mode)) return contenido;
        if (ultima && !S_ISREG(datos.st_mode)) {
            contenido.clase = Clase::NoEsFichero;
            return contenido;
        }
    }
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return contenido;
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return contenido;
    }
    contenido.bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return contenido;
    contenido.clase = Clase::Fichero;
    contenido.ejecutable = (datos.st_mode & S_IXUSR) != 0;
    return contenido;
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
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("No se ha podido leer el fichero %1.").arg(ruta);
        conservados.append({nombre, f.readAll(), false});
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
    const Contenido listado = LeerSinEnlaces(carpeta, kListado);
    if (listado.clase == Contenido::Clase::Enlace) {
        Verificacion v;
        v.fallo = QStringLiteral("El fichero %1 de la actualización es un enlace: no se instala.")
                      .arg(kListado);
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
    return Verificar(listado.bytes, contenidos, propio, sentido);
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
        if (nombres.contains(f.nombre + kSufijoPreparado))
            return QStringLiteral("El fichero %1 de la actualización no es válido: su nombre ha de "
                                  "ser una ruta relativa dentro de la carpeta de la actualización.")
                .arg(f.nombre + kSufijoPreparado);
    Hecho hecho;
    const auto abandonar = [&hecho](QString fallo) {
        hecho.deshacer();
        return fallo;
    };
    if (conservar)
        if (QString fallo = Conservar(programa, ficheros, *conservar, observador, hecho);
            !fallo.isEmpty())
            return abandonar(fallo);

    // What each target holds now, to put it back should a rename fail halfway.
    struct Antes {
        std::optional<QByteArray> bytes;
        int modo = 0644;
    };
    QList<Antes> antes;
    for (const auto& f : ficheros) {
        const QString destino = programa + f.nombre;
        Antes a;
        if (QFileInfo(destino).isFile()) {
            QFile actual(destino);
            if (!actual.open(QIODevice::ReadOnly))
                return abandonar(QStringLiteral("No se ha podido leer el fichero %1 del programa.")
                                     .arg(f.nombre));
            a.bytes = actual.readAll();
            a.modo = ModoDe(destino);
        }
        antes.append(a);
    }

    for (qsizetype i = 0; i < ficheros.size(); ++i) {
        const FicheroVerificado& f = ficheros.at(i);
        const QString destino = programa + f.nombre;
        if (!CrearCarpeta(QFileInfo(destino).path(), hecho))
            return abandonar(FalloCarpeta(QFileInfo(destino).path()));
        // A package carried on a medium that drops the executable bit still leaves a program
        // that runs.
        const bool ejecutable = f.ejecutable || (antes.at(i).bytes && (antes.at(i).modo & 0100));
        const ResultadoFichero r =
            GrabarFicheroEntero(destino + kSufijoPreparado, f.bytes, ejecutable ? 0755 : 0644);
        if (!r.grabado()) return abandonar(FalloGrabacion(f.nombre, r));
        hecho.ficheros.append(destino + kSufijoPreparado);
        if (observador) observador(QStringLiteral("preparado ") + f.nombre);
    }

    QSet<QString> carpetas;
    for (qsizetype i = 0; i < ficheros.size(); ++i) {
        const QString destino = programa + ficheros.at(i).nombre;
        if (::rename(QFile::encodeName(destino + kSufijoPreparado).constData(),
                     QFile::encodeName(destino).constData()) != 0) {
            const int codigo = errno;
            // Back to the old files, so that the program is not left half updated.
            for (qsizetype j = 0; j < i; ++j) {
                const QString colocado = programa + ficheros.at(j).nombre;
                if (antes.at(j).bytes)
                    GrabarFicheroEntero(colocado, *antes.at(j).bytes, antes.at(j).modo);
                else
                    QFile::remove(colocado);
            }
            for (qsizetype j = i; j < ficheros.size(); ++j)
                QFile::remove(programa + ficheros.at(j).nombre + kSufijoPreparado);
            ResultadoFichero r;
            r.codigo = codigo;
            r.motivo = MotivoFalloFichero(codigo);
            return FalloGrabacion(ficheros.at(i).nombre, r);
        }
        carpetas.insert(QFileInfo(destino).path());
        if (observador) observador(QStringLiteral("colocado ") + ficheros.at(i).nombre);
    }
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
        const Contenido listado = LeerSinEnlaces(programa + carpeta, kListado);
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
