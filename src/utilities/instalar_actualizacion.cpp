#include "utilities/instalar_actualizacion.h"

#include "core/globales.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/sistema/instalacion_pendiente.h"
#include "platform/sistema/listado_sumas.h"
#include "platform/sistema/sin_enlaces.h"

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

QString gProgramaInstalado;
QByteArray gSumaInstalado;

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
        // A pipe or a device would be read as the file it replaces, to keep it.
        struct stat datos {};
        if (::lstat(QFile::encodeName(destino).constData(), &datos) == 0 &&
            !S_ISREG(datos.st_mode) && !S_ISLNK(datos.st_mode))
            return QStringLiteral("No se puede instalar el fichero %1: en el directorio del "
                                  "programa hay algo con ese nombre que no es un fichero.")
                .arg(f.nombre);
        carpetas.insert(CarpetaExistente(QFileInfo(destino).path()));
    }
    for (const QString& carpeta : carpetas)
        if (::access(QFile::encodeName(carpeta).constData(), W_OK) != 0 && SinPermiso(errno))
            return kAdministrador;
    return {};
}

// The folders the installation writes in, as far as they exist, must be the program directory's
// own: through a link among them, files would be written, kept and taken away elsewhere.
QString ComprobarEnlaces(const QString& programa, const QList<FicheroVerificado>& ficheros,
                         const std::optional<Programa>& conservar) {
    for (const auto& f : ficheros) {
        QStringList nombres{f.nombre};
        if (conservar) nombres.append(CarpetaAnterior(conservar->version) + u'/' + f.nombre);
        for (const QString& nombre : nombres) {
            const NombreSinEnlaces lugar(programa, nombre);
            if (!lugar.carpeta.abierta() && lugar.carpeta.codigo() == ELOOP)
                return QStringLiteral("No se puede instalar la actualización: la carpeta %1 del "
                                      "directorio del programa es un enlace a otra carpeta, y la "
                                      "instalación no cambia nada fuera del directorio del "
                                      "programa.")
                    .arg(lugar.carpeta.parada());
        }
    }
    return {};
}

// The folders missing above a path's folder, each after the ones above it; empty when one of them
// cannot be a folder (the check of the program directory tells why).
QStringList CarpetasQueFaltan(const QString& ruta) {
    QStringList faltan;
    for (QString c = QFileInfo(ruta).path(); !QFileInfo(c).isDir(); c = QFileInfo(c).path()) {
        if (c == QFileInfo(c).path()) return {};
        faltan.prepend(c);
    }
    return faltan;
}

// A file to be kept that is gone by the time it is kept: that file is missing, not a folder.
QString FalloConservar(const QString& destino, const QString& nombre, const QString& guardado,
                       const ResultadoFichero& resultado) {
    struct stat datos {};
    if (resultado.codigo == ENOENT && ::lstat(QFile::encodeName(destino).constData(), &datos) != 0)
        return QStringLiteral("No se ha podido conservar el fichero %1 del programa: ya no existe.")
            .arg(nombre);
    return FalloGrabacion(guardado, resultado);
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

// What a writer killed while filling a kept copy, or the folder's listing, left in the folder
// keeping a version (ending in "/", inside the program directory): the name of a program file, or
// of the listing, a dot and six letters or digits. It is no file of that version.
bool TemporalConservado(const QString& carpeta, const QString& nombre) {
    if (nombre.size() <= 7) return false;
    const QString destino = nombre.chopped(7);
    return EsTemporalDe(carpeta + nombre, carpeta + destino) &&
           (destino == kListado || QFileInfo::exists(carpeta + destino) ||
            QFileInfo::exists(carpeta + QStringLiteral("../") + destino));
}

// Copies a checked file from its package beside its target, hashing the very bytes it writes in
// the same pass: the copy is kept only when they still have the SHA-256 checked, so that a package
// changed since it was checked is never installed.
QString Preparar(const FicheroVerificado& f, const QString& preparado, int modo,
                 const Observador& observador) {
    const CopiaComprobada copia =
        CopiarComprobado(f.paquete, f.nombre, f.suma, preparado, modo, [&] {
            if (observador)
                observador(QStringLiteral("escrito ") + f.nombre + Instalacion::kSufijoPreparado);
        });
    if (copia.clase != Contenido::Clase::Fichero) return FalloContenido(copia.clase, f.nombre);
    if (!copia.grabacion.grabado()) return FalloGrabacion(f.nombre, copia.grabacion);
    if (copia.distinta) return FalloSuma(f.nombre);
    return {};
}

// Keeps the program file at destino under a second name until every new file is in place, so
// that it can be put back should one fail: the same file where the disk allows it, else a copy.
QString Respaldar(const QString& destino, const QString& nombre) {
    const QByteArray desde = QFile::encodeName(destino);
    const QString respaldo = destino + Instalacion::kSufijoRespaldo;
    if (::link(desde.constData(), QFile::encodeName(respaldo).constData()) == 0) return {};
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS) {
        ResultadoFichero r;
        r.codigo = errno;
        r.motivo = MotivoFalloFichero(r.codigo);
        return FalloConservar(destino, nombre, nombre, r);
    }
    const int fd = AbrirFicheroParaLeer(destino);
    if (fd < 0)
        return QStringLiteral("No se ha podido leer el fichero %1 del programa.").arg(nombre);
    FicheroEntero copia(respaldo, ModoDe(destino));
    copia.copiarDe(fd);
    ::close(fd);
    const ResultadoFichero r = copia.terminar();
    return r.grabado() ? QString() : FalloGrabacion(nombre, r);
}

// Keeps in the folder of the running version the files about to be replaced that it does not
// hold yet (the mark names them, the folder's listing last), and lists the folder.
QString Conservar(const QString& programa, const Instalacion::Marca& marca,
                  const Programa& propio, const Observador& observador) {
    const QString carpeta = CarpetaAnterior(propio.version) + u'/';
    const QString anterior = programa + carpeta;
    for (const QString& guardado : marca.conservados.mid(0, marca.conservados.size() - 1)) {
        const QString nombre = guardado.mid(carpeta.size());
        const QString destino = programa + nombre;
        FicheroEntero copia(programa + guardado, ModoDe(destino));
        copia.copiarDe(destino);
        if (observador) observador(QStringLiteral("escrito ") + guardado);
        const ResultadoFichero r = copia.terminar();
        if (!r.grabado()) return FalloConservar(destino, nombre, guardado, r);
        if (observador) observador(QStringLiteral("conservado ") + nombre);
    }
    QList<FicheroVerificado> conservados;
    QDirIterator it(anterior, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString nombre = ruta.mid(anterior.size());
        if (nombre == kListado || TemporalConservado(anterior, nombre)) continue;
        const QByteArray suma = SumaSha256(ruta);
        if (suma.isEmpty()) return QStringLiteral("No se ha podido leer el fichero %1.").arg(ruta);
        conservados.append({nombre, suma, false, {}});
    }
    std::sort(conservados.begin(), conservados.end(),
              [](const auto& a, const auto& b) { return a.nombre < b.nombre; });
    if (!conservados.isEmpty()) {
        FicheroEntero listado(anterior + kListado, 0644);
        listado.escribir(EscribirListado(propio, conservados));
        if (observador) observador(QStringLiteral("escrito ") + carpeta + kListado);
        const ResultadoFichero r = listado.terminar();
        if (!r.grabado()) return FalloGrabacion(carpeta + kListado, r);
    }
    if (observador) observador(QStringLiteral("listado"));
    return {};
}

// What the installation will do, named in its mark before it starts: the files kept for the
// running version (those it does not hold yet, and its listing), the folders made, and each file
// installed, replacing one or new.
Instalacion::Marca Planear(const QString& programa, const Verificacion& paquete,
                           const std::optional<Programa>& conservar) {
    Instalacion::Marca marca;
    marca.version = paquete.cabecera.version;
    const auto carpetasPara = [&](const QString& nombre) {
        for (const QString& c : CarpetasQueFaltan(programa + nombre))
            if (!marca.carpetas.contains(c.mid(programa.size())))
                marca.carpetas.append(c.mid(programa.size()));
    };
    if (conservar) {
        const QString carpeta = CarpetaAnterior(conservar->version) + u'/';
        marca.anterior = conservar->version;
        marca.conservadosNuevos = !QFileInfo(programa + carpeta).isDir();
        for (const auto& f : paquete.ficheros) {
            // Kept by an earlier attempt, perhaps after its target was replaced: the old file
            // stays.
            if (!QFileInfo(programa + f.nombre).isFile() ||
                QFileInfo::exists(programa + carpeta + f.nombre))
                continue;
            marca.conservados.append(carpeta + f.nombre);
            carpetasPara(carpeta + f.nombre);
        }
        marca.conservados.append(carpeta + kListado);
    }
    for (const auto& f : paquete.ficheros) {
        carpetasPara(f.nombre);
        struct stat datos {};
        const bool reemplaza =
            ::lstat(QFile::encodeName(programa + f.nombre).constData(), &datos) == 0;
        marca.ficheros.append({f.nombre, reemplaza, f.suma,
                               reemplaza && SumaSha256(programa + f.nombre, false) == f.suma});
    }
    return marca;
}

// Whether every file already holds the bytes checked.
bool EnSuSitio(const QString& programa, const QList<FicheroVerificado>& ficheros) {
    return std::all_of(ficheros.cbegin(), ficheros.cend(), [&](const FicheroVerificado& f) {
        return SumaSha256(programa + f.nombre) == f.suma;
    });
}

} // namespace

Programa ProgramaPropio() {
    const QString clave =
        IdAplicacion.isEmpty() ? QStringLiteral("RUK") : IdAplicacion.left(3).toUpper();
    return {clave, kAnyoFiscal, kVersion};
}

Verificacion LeerPaquete(const QString& carpeta, const Programa& propio, Sentido sentido) {
    const BytesFichero listado = LeerBytesSinEnlaces(carpeta, kListado);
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
    // A kept version listed by a program that took such a leftover for one of its files.
    if (sentido == Sentido::Cualquiera)
        v.ficheros.removeIf(
            [&](const FicheroVerificado& f) { return TemporalConservado(paquete, f.nombre); });
    for (FicheroVerificado& f : v.ficheros)
        f.paquete = paquete;
    return v;
}

QString Instalar(const QString& programa, const Verificacion& paquete,
                 const std::optional<Programa>& conservar, const Observador& observador) {
    const QList<FicheroVerificado>& ficheros = paquete.ficheros;
    if (!QFileInfo(programa).isDir())
        return QStringLiteral("No existe el directorio del programa %1.").arg(programa);
    if (QString fallo = ComprobarEscritura(programa, ficheros); !fallo.isEmpty()) return fallo;
    if (QString fallo = ComprobarEnlaces(programa, ficheros, conservar); !fallo.isEmpty())
        return fallo;
    QStringList nombres;
    for (const auto& f : ficheros)
        nombres.append(f.nombre);
    for (const QString& nombre : nombres)
        if (Instalacion::NombreDeTrabajo(programa, nombre, nombres))
            return QStringLiteral("El fichero %1 de la actualización no es válido: la instalación "
                                  "usa ese nombre para sus propios ficheros de trabajo y lo "
                                  "borraría al terminar.")
                .arg(nombre);

    // The program directory is this installation's alone from here to the end.
    BloqueoFichero directorio;
    if (!Instalacion::TomarDirectorio(programa, directorio)) return Instalacion::kOcupado;
    // An installation stopped half-way is brought to an end first: when it was of these very
    // files, nothing is left to do.
    const Instalacion::Recuperacion pendiente = Instalacion::RecuperarTomado(programa);
    if (pendiente.final.desenlace == Instalacion::Final::Desenlace::AMedias)
        return pendiente.aviso;
    if (pendiente.final.desenlace == Instalacion::Final::Desenlace::Terminada &&
        EnSuSitio(programa, ficheros))
        return {};

    Instalacion::Marca marca = Planear(programa, paquete, conservar);
    // Left by an installation stopped before it could leave its mark.
    for (const auto& f : ficheros)
        Instalacion::QuitarRestos(programa, f.nombre);
    if (const ResultadoFichero r = Instalacion::GrabarMarca(programa, marca, observador);
        !r.grabado())
        return FalloGrabacion(Instalacion::kMarca, r);
    if (observador) observador(QStringLiteral("marca preparando"));
    const auto abandonar = [&](QString fallo) {
        Instalacion::Deshacer(programa, marca);
        return fallo;
    };
    for (const QString& carpeta : marca.carpetas)
        if (::mkdir(QFile::encodeName(programa + carpeta).constData(), 0755) != 0 &&
            errno != EEXIST)
            return abandonar(FalloCarpeta(programa + carpeta));
    if (conservar)
        if (QString fallo = Conservar(programa, marca, *conservar, observador); !fallo.isEmpty())
            return abandonar(fallo);

    for (const auto& f : ficheros) {
        const QString destino = programa + f.nombre;
        // A package carried on a medium that drops the executable bit still leaves a program
        // that runs.
        const bool ejecutable =
            f.ejecutable || (QFileInfo(destino).isFile() && (ModoDe(destino) & 0100));
        if (QString fallo = Preparar(f, destino + Instalacion::kSufijoPreparado,
                                     ejecutable ? 0755 : 0644, observador);
            !fallo.isEmpty())
            return abandonar(fallo);
        if (observador) observador(QStringLiteral("preparado ") + f.nombre);
    }
    // The files about to be replaced, kept to be put back should a rename fail halfway.
    for (const Instalacion::Marca::Fichero& f : marca.ficheros) {
        if (!f.reemplaza) continue;
        if (QString fallo = Respaldar(programa + f.nombre, f.nombre); !fallo.isEmpty())
            return abandonar(fallo);
        if (observador) observador(QStringLiteral("respaldado ") + f.nombre);
    }

    // From here on the installation only goes forward, unless a file cannot be put in place.
    marca.estado = Instalacion::Marca::Estado::Colocando;
    if (const ResultadoFichero r = Instalacion::GrabarMarca(programa, marca, observador);
        !r.grabado())
        return abandonar(FalloGrabacion(Instalacion::kMarca, r));
    if (observador) observador(QStringLiteral("marca colocando"));
    const Instalacion::Final final = Instalacion::Terminar(programa, marca, observador);
    switch (final.desenlace) {
    case Instalacion::Final::Desenlace::Terminada:
        return {};
    case Instalacion::Final::Desenlace::AMedias:
        return Instalacion::Aviso(marca, final);
    default: {
        if (final.alterado) return FalloSuma(final.nombre);
        if (final.desaparecido) return Instalacion::PreparadoDesaparecido(final.nombre);
        ResultadoFichero r;
        r.codigo = final.codigo;
        r.motivo = MotivoFalloFichero(final.codigo);
        return FalloGrabacion(final.nombre, r);
    }
    }
}

std::optional<VersionConservada> BuscarVersionAnterior(const QString& programa,
                                                       const Programa& propio) {
    std::optional<VersionConservada> encontrada;
    int mayor = -1;
    const QStringList carpetas =
        QDir(programa).entryList({QStringLiteral("anterior-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& carpeta : carpetas) {
        const QString ruta = carpeta + u'/' + kListado;
        const BytesFichero listado = LeerBytesSinEnlaces(programa, ruta);
        if (listado.clase != Contenido::Clase::Fichero) continue;
        const std::optional<Cabecera> cabecera = LeerCabecera(
            QString::fromUtf8(listado.bytes.left(listado.bytes.indexOf('\n'))).remove(u'\r'));
        // Offered only whole: every file it lists there, with its bytes.
        if (!cabecera || cabecera->clave != propio.clave || cabecera->anyo != propio.anyo ||
            carpeta != CarpetaAnterior(cabecera->version) || !ListadoCompleto(programa, ruta))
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
