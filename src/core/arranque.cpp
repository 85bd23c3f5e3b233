#include "core/arranque.h"

#include "core/bases_datos.h"
#include "core/copia_seguridad.h"
#include "core/directorio_datos.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "core/rutinas_tablas.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "platform/ini/directorios_familia.h"
#include "platform/ini/ini.h"
#include "platform/sistema/directorios.h"
#include "platform/sistema/instalacion_pendiente.h"
#include "platform/text/cp1252.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/selec_dir.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString kGeneral = QStringLiteral("General");

QString DosDigitos(int anyo) {
    return QString::number(anyo % 100).rightJustified(2, u'0');
}

QString ConBarra(QString ruta) {
    if (!ruta.isEmpty() && !ruta.endsWith(u'/')) ruta += u'/';
    return ruta;
}

} // namespace

QString TituloAplicacion() {
    return kTituloPrograma + u' ' + QString::number(kAnyoFiscal);
}

void FijarIdentificadores() {
    IdAplicacion = QStringLiteral("RUK") + DosDigitos(kAnyoFiscal);
    FicheroGeneral = QStringLiteral("GEN") + DosDigitos(kAnyoFiscal) + QStringLiteral(".MDB");
    FicheroIni = QStringLiteral("VUB.INI");
}

bool EsPeriodoFiestas(const QDate& hoy) {
    return hoy > QDate(kAnyoFiscal, 12, 16) && hoy < QDate(kAnyoFiscal + 1, 1, 6);
}

bool LeerPathAplicacion() {
    QString ruta = LeerIni(FicheroIni, kGeneral, QStringLiteral("PathAplicacion"));
    if (ruta.isEmpty()) {
        // Where this program runs is where it is most likely installed.
        const QString inicio = QCoreApplication::applicationDirPath();
        for (;;) {
            const QString elegido = SelecDir::Elegir(
                QStringLiteral("Seleccionar la Partición del Programa: Ruk") +
                    QString::number(kAnyoFiscal),
                inicio, QStringLiteral("*.EXE"),
                QStringLiteral("¿En qué carpeta está instalado el programa? Elija la que contiene "
                               "la carpeta ") +
                    QString::number(kAnyoFiscal) + u'.');
            ValorBrw.clear();
            if (elegido.isEmpty()) return false;
            ruta = ConBarra(elegido);
            // A directory without the year folder would only end in the reinstall message.
            if (!QFileInfo(ruta + QString::number(kAnyoFiscal)).isDir()) {
                Dialogos::Informacion(
                    QStringLiteral("En el directorio seleccionado no está instalado el programa "
                                   "del ejercicio ") +
                    QString::number(kAnyoFiscal) +
                    QStringLiteral(".\nSeleccione el directorio donde está instalado."));
                continue;
            }
            if (NombreRegistrable(ruta)) break;
        }
        GrabarIni(FicheroIni, kGeneral, QStringLiteral("PathAplicacion"), ruta);
    }
    PathAplicacion = ConBarra(ruta);
    FicheroIniApl = RutaFichero(CarpetaAnyo(), IdAplicacion + QStringLiteral(".INI"));
    return true;
}

QString DirectorioDatosInicial() {
    const QString ruta = DirectorioDatosRegistrado();
    return ruta.isEmpty() ? CarpetaDatosPorDefecto() : ruta;
}

bool PrepararDirectorioDatos() {
    PathDatos = DirectorioDatosInicial();
    // A recorded directory that is gone may be a drive not yet connected: the user is told which,
    // and the record stays until the user chooses another. The proposed one may be recorded
    // before it was ever made (the launcher records it when its dialog opens): it is made now.
    const QString registrado = DirectorioDatosRegistrado();
    if (!QFileInfo(PathDatos).isDir() && !registrado.isEmpty() &&
        registrado != ConBarra(CarpetaDatosPorDefecto()))
        return ElegirOtroDirectorioDatos(PathDatos);
    if (CrearPathDatos(PathDatos)) return true;
    // A directory the INI file cannot record leaves the choice of another.
    return !RepresentableEnCp1252(PathDatos) && PedirDirectorioDatos();
}

std::optional<int> CarpetaLineaComandos(const QString& linea) {
    if (!linea.startsWith(QStringLiteral("ED"))) return std::nullopt;
    bool numero = false;
    const int carpeta = linea.mid(2).trimmed().toInt(&numero);
    if (!numero) return std::nullopt;
    return carpeta;
}

QString LineaComandos(const QStringList& argumentos) {
    return argumentos.join(u' ');
}

bool ExisteEjercicioAnterior() {
    const QString anterior =
        IdAplicacion.left(3) + DosDigitos(kAnyoAnterior) + QStringLiteral(".MDB");
    return !Directorios::BuscarSinMayusculas(PathDatos, anterior).isEmpty();
}

QString AvisoSinReparacion() {
    return QStringLiteral("Esta versión del programa no incluye la reparación de bases de datos, "
                          "por lo que no es posible repararla ahora.");
}

bool AbrirBasesDatos() {
    for (;;) {
        const int respuesta = AbrirBDs();
        if (respuesta == kBDsAbiertas) return true;
        if (respuesta == RespuestaError::Defectuosa &&
            Dialogos::Mensaje(QStringLiteral("Se ha detectado que alguna tabla o base de datos está "
                                             "defectuosa, ¿desea repararla ahora?"),
                              Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                              QStringLiteral("Información")) == Dialogos::Respuesta::Si) {
            // Without the repair window the question would only come back: the answer goes on
            // as a No.
            if (Opciones::Registrada(QStringLiteral("RepararBD"))) {
                // The repair window proposes the damaged file.
                const QString danada = FicheroFallidoAbrirBDs();
                CerrarBDs();
                Opciones::Abrir(Apertura{QStringLiteral("RepararBD"), QString(), danada});
                continue;
            }
            Dialogos::Informacion(AvisoSinReparacion());
        }
        if (!PedirDirectorioDatos()) return false;
    }
}

bool RecuperarActualizacion() {
    const Instalacion::Recuperacion r = Instalacion::Recuperar(PathAplicacion);
    if (!r.aviso.isEmpty()) Dialogos::Informacion(r.avisoAlArrancar());
    return r.seguir();
}

bool SecuenciaArranque() {
    FijarIdentificadores();
    if (const auto& cargar = Opciones::ServiciosPrincipal().cargarFavoritos) cargar();
    if (!LeerPathAplicacion()) return false;
    if (!RecuperarActualizacion()) return false;
    if (!PrepararDirectorioDatos()) return false;
    AvisarSiSoloLectura();
    if (!AbrirBDTemp(RutaTemporal(), DbTemporal)) return false;
    CopiaSeguridadBD();
    if (!AbrirBasesDatos()) return false;
    ReformatearDbApl(DbDatos);
    return true;
}
