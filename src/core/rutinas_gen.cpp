#include "core/rutinas_gen.h"

#include "core/globales.h"
#include "core/tratar_error.h"
#include "platform/error_sistema.h"
#include "platform/shell/documentos.h"
#include "platform/shell/procesos.h"
#include "platform/shell/ventanas.h"
#include "platform/sistema/bloqueo_fichero.h"
#include "platform/sistema/directorios.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/sistema/unidades.h"
#include "platform/text/cp1252.h"
#include "platform/ui/dialogos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kModulo = QStringLiteral("Rutinas Generales");

} // namespace

ErrorSistema ErrorDeSistema(int codigo, const QString& ruta) {
    switch (codigo) {
    case ENOENT:
        if (!QFileInfo(ruta).absoluteDir().exists())
            return {ErroresFichero::RutaNoEncontrada,
                    QStringLiteral("No se ha encontrado la ruta de acceso")};
        return {ErroresFichero::FicheroNoEncontrado,
                QStringLiteral("No se ha encontrado el archivo")};
    case ENOTDIR:
        return {ErroresFichero::RutaNoEncontrada,
                QStringLiteral("No se ha encontrado la ruta de acceso")};
    case EACCES:
    case EPERM:
    case EROFS:
        return {ErroresFichero::PermisoDenegado, QStringLiteral("Permiso denegado")};
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
        return {ErroresFichero::DispositivoNoDisponible,
                QStringLiteral("Dispositivo no disponible")};
    case ENOSPC:
    case EDQUOT:
        return {61, QStringLiteral("Disco lleno")};
    case EIO:
        return {57, QStringLiteral("Error de E/S de dispositivo")};
    case ENAMETOOLONG:
        return {ErroresFichero::AccesoRuta, QStringLiteral("El nombre del fichero es demasiado largo")};
    default:
        return {ErroresFichero::AccesoRuta,
                QStringLiteral("Error de acceso a la ruta o el archivo (%1)")
                    .arg(QString::fromLocal8Bit(strerror(codigo)))};
    }
}

QString DirectorioWindows() {
    return Directorios::Windows();
}

QString DirectorioSistema() {
    return Directorios::Sistema();
}

QString DirectorioTemporal() {
    return Directorios::Temporal();
}

int TipoUnidad(const QString& ruta) {
    return Unidades::TipoUnidad(ruta);
}

bool DisquetePreparado(const QString& raiz) {
    QString directorio = raiz;
    if (!directorio.endsWith(u'/')) directorio += u'/';
    // A name of its own, made only where nothing stands (no link followed, no file emptied); and
    // only the very file it made is removed after.
    QByteArray prueba = QFile::encodeName(directorio + QStringLiteral("__Vub__XXXXXX.Vub"));
    int codigo = 0;
    const int fd = ::mkostemps(prueba.data(), 4, O_CLOEXEC);
    if (fd < 0) {
        codigo = errno;
    } else {
        struct stat creado {};
        const bool conocido = ::fstat(fd, &creado) == 0;
        ::close(fd);
        struct stat ahora {};
        if (conocido && ::lstat(prueba.constData(), &ahora) == 0 && ahora.st_dev == creado.st_dev &&
            ahora.st_ino == creado.st_ino && ::unlink(prueba.constData()) != 0 && errno != ENOENT)
            codigo = errno;
    }
    switch (codigo) {
    case 0:
        return true;
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
        Dialogos::Informacion(
            QStringLiteral("La unidad no está preparada. Falta el disquete o está defectuoso."));
        return false;
    case EROFS:
    case EACCES:
    case EPERM:
        Dialogos::Informacion(QStringLiteral("El disquete está protegido contra escritura."));
        return false;
    default:
        TratarError(kModulo, QStringLiteral("DisquetePreparado%()"),
                    ErrorDeSistema(codigo, directorio));
        return false;
    }
}

QString LeerFichero(const QString& ruta) {
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ErrorDeSistema(errno, ruta);
    struct stat datos {};
    if (::fstat(fd, &datos) != 0 || S_ISDIR(datos.st_mode)) {
        ::close(fd);
        throw ErrorDeSistema(EISDIR, ruta);
    }
    QFile fichero;
    if (!fichero.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw ErrorDeSistema(EIO, ruta);
    }
    const QByteArray bytes = fichero.readAll();
    if (fichero.error() != QFileDevice::NoError) throw ErrorDeSistema(EIO, ruta);
    return DecodificarCp1252(bytes);
}

void GrabarFichero(const QString& ruta, const QString& texto, Permisos permisos) {
    const ResultadoFichero r = GrabarFicheroEntero(ruta, CodificarCp1252(texto) + "\r\n",
                                                   permisos == Permisos::Instalacion ? 0644 : 0600);
    if (!r.grabado()) throw ErrorDeSistema(r.codigo, ruta);
}

int FicheroEnUso(const QString& ruta) {
    if (ruta.isEmpty() || !QFileInfo::exists(ruta)) return 0;
    for (;;) {
        const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const ErrorSistema error = ErrorDeSistema(errno, ruta);
            if (error.numero() == ErroresFichero::FicheroNoEncontrado ||
                error.numero() == ErroresFichero::RutaNoEncontrada) {
                Dialogos::Informacion(QStringLiteral("Fichero ") + ruta +
                                      QStringLiteral("\n\nNo existe la partición o el fichero."));
            } else {
                TratarError(kModulo, QStringLiteral("FicheroEnUso%()"), error, ruta);
            }
            return static_cast<int>(error.numero());
        }
        ::close(fd);
        if (!BloqueoFichero::EnUso(ruta)) return 0;
        const auto respuesta = Dialogos::Mensaje(
            QStringLiteral("Fichero ") + ruta +
                QStringLiteral("\n\nEn estos momentos este fichero fichero está siendo "
                               "\nutilizado por otro usuario."),
            Dialogos::Botones::ReintentarCancelar + Dialogos::Icono::Informacion,
            QStringLiteral("Información"));
        if (respuesta != Dialogos::Respuesta::Reintentar)
            return static_cast<int>(ErroresFichero::PermisoDenegado);
    }
}

qint64 EjecutarProceso(const QString& programa, const QStringList& argumentos, bool oculto) {
    return Procesos::Iniciar(programa, argumentos, oculto);
}

bool EjecutarYEsperar(const QString& programa, const QStringList& argumentos, int milisegundos,
                      bool esperarInactivo, bool oculto) {
    const auto fin =
        Procesos::IniciarYEsperar(programa, argumentos, milisegundos, esperarInactivo, oculto);
    return fin == Procesos::Espera::Terminado || fin == Procesos::Espera::Preparado;
}

bool ProgramaActivo(const QString& titulo) {
    return Ventanas::Activar(titulo);
}

int MostrarAyuda() {
    const QString carpeta = CarpetaAnyo();
    const QString nombre = IdAplicacion + QStringLiteral(".htm");
    const QString fichero = Directorios::BuscarSinMayusculas(carpeta, nombre);
    if (fichero.isEmpty()) {
        Dialogos::Informacion(QStringLiteral("No se ha encontrado el fichero de ayudas:\n\n") +
                              carpeta + nombre);
        return 0;
    }
    const int abierto = Documentos::Abrir(fichero);
    // Without a browser the user can still open the manual by hand.
    if (abierto <= 32)
        Dialogos::Informacion(QStringLiteral("No se ha podido abrir el manual de ayuda. Puede abrirlo "
                                             "con el navegador desde:\n\n") +
                              fichero);
    return abierto;
}
