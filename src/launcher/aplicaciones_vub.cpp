/*
 * Keeps the launcher's table of programs and two directories, each of which tests can fix through
 * a function-local static that falls back to a default when empty. ComprobarMotorDatos creates a
 * scratch database and reopens it to see whether the database engine works. EjecutarPrograma
 * activates or starts one entry of the table. PaginaClientes derives the customer page from the
 * web address.
 */
#include "launcher/aplicaciones_vub.h"

#include "platform/db/espacio_trabajo.h"
#include "platform/shell/procesos.h"
#include "platform/shell/ventanas.h"
#include "platform/sistema/directorios.h"
#include "platform/sistema/programas.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

namespace {

constexpr int kAnyo = 2016;
// Passed as the locale when the test database is created.
const QString kLocale = QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0");

// Programa("RUK") gives "RUK2016.exe".
QString Programa(const char* codigo) {
    return QString::fromLatin1(codigo) + QString::number(kAnyo) + QStringLiteral(".exe");
}

// Whether the file is gone (or never was).
bool Borrar(const QString& fichero) {
    // True when there was nothing to delete or the removal succeeded; false when the file is still
    // there.
    return !QFile::exists(fichero) || QFile::remove(fichero);
}

QString& CarpetaFijada() {
    // Empty until a test sets it; the function-local static is built on first use.
    static QString carpeta;
    return carpeta;
}

QString& ComprobacionFijada() {
    static QString carpeta;
    return carpeta;
}

} // namespace

const std::array<AplicacionVub, 5>& AplicacionesVub() {
    // Built once; the order must match kCopiaSeguridad (index 4) and the launcher's five buttons.
    static const std::array<AplicacionVub, 5> aplicaciones = {{
        {Programa("RUK"), kTituloVentanaRuk + u' ' + QString::number(kAnyo)},
        {Programa("KIV"), QStringLiteral("KIV - Ejercicio 2015")},
        {Programa("TOV"), QStringLiteral("TOV - Ejercicio 2016")},
        {Programa("DRU"), QStringLiteral("DRU - Ejercicio 2015")},
        {QStringLiteral("RepararBD.exe"), QStringLiteral("Copias de Seguridad")},
    }};
    return aplicaciones;
}

QString CarpetaLanzador() {
    if (!CarpetaFijada().isEmpty()) return CarpetaFijada();
    // applicationDirPath has no trailing separator, so one is added.
    return QCoreApplication::applicationDirPath() + u'/';
}

void FijarCarpetaLanzador(const QString& carpeta) {
    CarpetaFijada() = carpeta;
}

QString EjecutableLanzador() {
    return QStringLiteral("VUB") + QString::number(kAnyo) + QStringLiteral(".EXE");
}

QString CarpetaComprobacion() {
    return ComprobacionFijada().isEmpty() ? Directorios::Temporal() : ComprobacionFijada();
}

void FijarCarpetaComprobacion(const QString& carpeta) {
    ComprobacionFijada() = carpeta;
}

ComprobacionMotor ComprobarMotorDatos(const QString& carpeta) {
    ComprobacionMotor resultado;
    // With no directory the result is correcta false with an empty paso.
    if (carpeta.isEmpty()) return resultado;
    // One name per process: two launchers checking at once must not clear each other's database.
    const QString fichero =
        carpeta + QStringLiteral("vub%1.mdb").arg(QCoreApplication::applicationPid());
    // If an old file cannot be removed, paso stays empty and the check fails.
    if (Borrar(fichero)) {
        try {
            // paso is set before each step, so an exception leaves it naming the step that threw.
            resultado.paso = kPasoCrear;
            {
                // Each step uses its own workspace, destroyed at the end of its block before the
                // next step starts.
                EspacioTrabajo espacio;
                espacio.createDatabase(fichero, kLocale).close();
                espacio.close();
            }
            resultado.paso = kPasoConectar;
            {
                EspacioTrabajo conexion;
                conexion.openDatabase(fichero).close();
                conexion.close();
            }
            // Cleared on success, so a non-empty paso always goes with a failure.
            resultado.paso.clear();
            resultado.correcta = true;
        } catch (const std::exception&) {
            // The step that was running tells the user what is missing.
        }
    }
    // Runs on every path, success or failure.
    Borrar(fichero);
    return resultado;
}

Arranque EjecutarPrograma(const AplicacionVub& aplicacion, const QString& carpetaProgramas) {
    // A running copy found by its caption wins over starting another one.
    if (Ventanas::Activar(aplicacion.titulo)) return Arranque::Activado;
    const QString ruta = BuscarPrograma(carpetaProgramas, aplicacion.ejecutable);
    if (ruta.isEmpty()) return Arranque::NoEncontrado;
    // A zero from Procesos::Iniciar counts as not started.
    return Procesos::Iniciar(ruta, QStringList(), false) != 0 ? Arranque::Iniciado
                                                              : Arranque::NoIniciado;
}

QString PaginaClientes(const QString& web) {
    if (web.trimmed().isEmpty()) return QString();
    // fromUserInput supplies a scheme when the text has none. Scheme, user info, host and port are
    // kept, while path, query and fragment are dropped.
    const QUrl url = QUrl::fromUserInput(web.trimmed());
    if (!url.isValid() || url.host().isEmpty()) return QString();
    return url.scheme() + QStringLiteral("://") + url.authority() +
           QStringLiteral("/clientes.html");
}
