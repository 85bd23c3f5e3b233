#include "core/bases_datos.h"

#include "core/globales.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_tablas.h"
#include "core/tratar_error.h"
#include "platform/db/errores_jet.h"
#include "platform/ini/ini.h"
#include "platform/sistema/directorios.h"
#include "platform/ui/dialogos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace {

const QString kModulo = QStringLiteral("Rutinas Generales");
const QString kTemporal = QStringLiteral("VUBTemp.MDB");

std::function<void()> gCerrarInformes;
QString gFicheroFallido;

QString DosDigitosAnyo() {
    return QString::number(kAnyoFiscal % 100).rightJustified(2, u'0');
}

template <class Funcion>
void SinErrores(Funcion&& funcion) {
    try {
        funcion();
    } catch (...) {
        // Closing runs on half-open state as well: whatever is already gone stays gone.
    }
}

void Cerrar(Recordset& rs) {
    SinErrores([&] {
        if (rs.isOpen()) rs.close();
    });
    rs = Recordset();
}

void Cerrar(BaseDatos& db) {
    SinErrores([&] {
        if (db.isOpen()) db.close();
    });
    db = BaseDatos();
}

void CerrarManejadores() {
    Cerrar(RsContribuyentes);
    Cerrar(RsSocios);
    Cerrar(RsHistorico);
    Cerrar(DbGeneral);
    Cerrar(DbDatos);
    Cerrar(DbLegal);
}

} // namespace

EspacioTrabajo& Espacio();

// The legal database comes with the installation, made with the system's password; an
// installation's own password is that of the data it seeds.
BaseDatos AbrirLegal(const QString& ruta, bool soloLectura) {
    try {
        return Espacio().openDatabase(ruta, false, soloLectura, ConectarConClave());
    } catch (const ErrorSistema& error) {
        if (error.numero() != ErroresJet::ClaveNoValida || ClaveBD() == kClaveBDPorDefecto)
            throw;
        return Espacio().openDatabase(ruta, false, soloLectura,
                                      QStringLiteral(";pwd=") + kClaveBDPorDefecto);
    }
}

EspacioTrabajo& Espacio() {
    static EspacioTrabajo espacio;
    return espacio;
}

void DeshacerHasta(int nivel) {
    try {
        while (Espacio().transactionLevel() > nivel)
            Espacio().rollback();
    } catch (const ErrorSistema&) {
    }
}

QString ClaveBD() {
    const QString ini = FicheroIni.isEmpty() ? QStringLiteral("VUB.INI") : FicheroIni;
    const QString clave = LeerIni(ini, QStringLiteral("General"), QStringLiteral("ClaveBD"));
    return clave.isEmpty() ? kClaveBDPorDefecto : clave;
}

QString ConectarConClave() {
    return QStringLiteral(";pwd=") + ClaveBD();
}

QString RutaFichero(const QString& carpeta, const QString& nombre) {
    const QString encontrado = Directorios::BuscarSinMayusculas(carpeta, nombre);
    return encontrado.isEmpty() ? carpeta + nombre : encontrado;
}

QString RutaGeneral() {
    return RutaFichero(PathDatos, FicheroGeneral);
}

QString RutaDatos() {
    return RutaFichero(PathDatos, IdAplicacion + QStringLiteral(".MDB"));
}

QString RutaLegalInstalada() {
    return RutaFichero(CarpetaAnyo(), QStringLiteral("_LEGAL") + DosDigitosAnyo() +
                                          QStringLiteral(".MDB"));
}

QString RutaLegalUsuario() {
    return RutaFichero(PathDatos, QStringLiteral("_LEGAL") + DosDigitosAnyo() +
                                      QStringLiteral(".MDB"));
}

QString RutaLegal() {
    // The user's own copy, once the epigraph window made it, holds the epigraphs as edited.
    const QString usuario = RutaLegalUsuario();
    return !PathDatos.isEmpty() && QFileInfo::exists(usuario) ? usuario : RutaLegalInstalada();
}

void ReabrirLegal() {
    Cerrar(DbLegal);
    DbLegal = AbrirLegal(RutaLegal(), true);
}

namespace {

// The scratch folder of this running copy, made in the private scratch directory (again when that
// directory changes or the folder went away). Empty until first asked for.
QString gCarpetaPropia;

QString CarpetaPropia() {
    const QString temporal = DirectorioTemporal();
    if (temporal.isEmpty()) return temporal;
    if (gCarpetaPropia.startsWith(temporal) && QFileInfo(gCarpetaPropia).isDir())
        return gCarpetaPropia;
    QByteArray plantilla = QFile::encodeName(temporal + QStringLiteral("Ruk-XXXXXX"));
    if (::mkdtemp(plantilla.data()) == nullptr) return temporal;
    gCarpetaPropia = QFile::decodeName(plantilla) + u'/';
    return gCarpetaPropia;
}

} // namespace

QString RutaTemporal() {
    // Each running copy has its own scratch database, so that the first to end never deletes it
    // under another.
    const QString carpeta = CarpetaPropia();
    return carpeta.isEmpty() ? carpeta : carpeta + kTemporal;
}

void BorrarTemporal() {
    if (gCarpetaPropia.isEmpty()) return;
    QFile::remove(gCarpetaPropia + kTemporal);
    QDir().rmdir(gCarpetaPropia);
    gCarpetaPropia.clear();
}

QString FicheroFallidoAbrirBDs() {
    return gFicheroFallido;
}

int AbrirBDs() {
    const QString procedimiento = QStringLiteral("AbrirBDs%()");
    int respuesta = RespuestaError::Otro;
    // A step that fails is offered for retry alone; any other answer ends the opening with it,
    // and the file it was on is remembered.
    QString fichero;
    auto paso = [&](const QString& contexto, auto&& accion) {
        const bool hecho = ConReintento(kModulo, procedimiento, contexto, accion, &respuesta);
        if (!hecho) gFicheroFallido = fichero;
        return hecho;
    };
    CerrarManejadores();
    gFicheroFallido.clear();

    ConexionesInformes = {RutaGeneral(), RutaDatos(), RutaTemporal()};

    const QString general = RutaGeneral();
    fichero = general;
    if (!paso(general, [&] {
            DbGeneral = Espacio().openDatabase(general, false, false, ConectarConClave());
        }))
        return respuesta;
    const QString datos = RutaDatos();
    fichero = datos;
    if (!paso(datos, [&] {
            DbDatos = Espacio().openDatabase(datos, false, false, ConectarConClave());
        }))
        return respuesta;
    const QString legal = RutaLegal();
    fichero = legal;
    if (!paso(legal, [&] {
            DbLegal = AbrirLegal(legal, true);
        }))
        return respuesta;
    fichero = general;
    if (!paso(QStringLiteral("Contribuyentes"), [&] {
            RsContribuyentes =
                DbGeneral.openRecordset(QStringLiteral("Contribuyentes"), TipoRecordset::Tabla, 0,
                                        BloqueoRecordset::Optimista);
            RsContribuyentes.setIndex(QStringLiteral("Principal"));
        }))
        return respuesta;
    fichero = datos;
    if (!paso(QStringLiteral("Socios"), [&] {
            RsSocios = DbDatos.openRecordset(QStringLiteral("Socios"), TipoRecordset::Tabla);
            RsSocios.setIndex(QStringLiteral("Principal"));
        }))
        return respuesta;
    fichero = general;
    if (!ExisteTabla(DbGeneral, QStringLiteral("Historico"))) {
        const QStringList sentencias = {
            QStringLiteral("CREATE TABLE [Historico] (Codigo TEXT(9),Modelo TEXT(9),Trimestre1 "
                           "CURRENCY,Trimestre2 CURRENCY,Trimestre3 CURRENCY,Trimestre4 "
                           "CURRENCY)"),
            QStringLiteral("CREATE INDEX [Principal] ON [Historico] (Codigo,Modelo) With Primary;"),
        };
        // The table and its index together: a table left without its index fails every start.
        if (!paso(sentencias.first(), [&] { DbGeneral.ejecutarDdl(sentencias); })) return respuesta;
        DbGeneral.tableDefs().refresh();
    }
    if (!paso(QStringLiteral("Historico"), [&] {
            RsHistorico = DbGeneral.openRecordset(QStringLiteral("Historico"), TipoRecordset::Tabla,
                                                  0, BloqueoRecordset::Optimista);
            RsHistorico.setIndex(QStringLiteral("Principal"));
        }))
        return respuesta;
    return kBDsAbiertas;
}

bool AbrirBDTemp(const QString& ruta, BaseDatos& db) {
    enum class Fin { Hecho, Reconstruir, Bloqueado, Fallo };
    // Each statement is retried alone on the user's word; a database that already exists is no
    // failure (another start made it in between).
    auto ejecutar = [&](auto&& accion) {
        for (;;) {
            try {
                accion();
                return Fin::Hecho;
            } catch (const ErrorSistema& error) {
                if (error.numero() == ErroresJet::BaseYaExiste) return Fin::Hecho;
                const int r = TratarError(kModulo, QStringLiteral("AbrirBDTemp%()"), error, ruta);
                if (r == RespuestaError::Reintentar) continue;
                if (r == RespuestaError::Defectuosa) return Fin::Reconstruir;
                return r == RespuestaError::Bloqueado ? Fin::Bloqueado : Fin::Fallo;
            }
        }
    };
    auto avisarBloqueado = [&] {
        Dialogos::Informacion(QStringLiteral("Por algún motivo el archivo ") + ruta +
                              QStringLiteral(" se ha quedado bloqueado. ") +
                              QStringLiteral("Le aconsejamos que reinicialice el ordenador.") +
                              QStringLiteral("\n\nSi después de reiniciar el problema aún persiste "
                                             "anote este error y contacte con VUB."));
    };

    Cerrar(db);
    if (ruta.isEmpty()) {
        // No private scratch directory could be made; never one in the current directory.
        TratarError(kModulo, QStringLiteral("AbrirBDTemp%()"),
                    ErrorSistema(ErroresFichero::RutaNoEncontrada,
                                 QStringLiteral("No se ha encontrado la ruta de acceso")),
                    ruta);
        return false;
    }
    bool reconstruida = false;
    for (;;) {
        Fin fin = Fin::Hecho;
        if (!QFileInfo::exists(ruta)) {
            fin = ejecutar([&] {
                BaseDatos nueva = Espacio().createDatabase(
                    ruta, QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0"));
                nueva.close();
            });
        }
        if (fin == Fin::Hecho)
            fin = ejecutar([&] { db = Espacio().openDatabase(ruta, false, false); });
        if (fin == Fin::Hecho) return true;
        if (fin == Fin::Fallo) return false;
        if (fin == Fin::Bloqueado || reconstruida) {
            avisarBloqueado();
            return false;
        }
        // A damaged scratch file holds nothing worth keeping: it is made again, empty, once.
        reconstruida = true;
        QFile::remove(ruta);
    }
}

void CerrarBDs() {
    // The listings let go of their recordsets before the databases they read go.
    SinErrores([] {
        if (gCerrarInformes) gCerrarInformes();
    });
    CerrarManejadores();
    ConexionesInformes = {};
}

std::optional<BaseDatos> AbrirSiValida(EspacioTrabajo& espacio, const QString& ruta) {
    if (!QFileInfo(ruta).isFile()) return std::nullopt;
    try {
        return espacio.openDatabase(ruta, false, false, ConectarConClave());
    } catch (const ErrorSistema&) {
        return std::nullopt;
    }
}

bool BDValida(const QString& ruta) {
    EspacioTrabajo espacio;
    std::optional<BaseDatos> db = AbrirSiValida(espacio, ruta);
    if (!db) return false;
    SinErrores([&] { db->close(); });
    return true;
}

void InstalarCerrarInformes(std::function<void()> cerrar) {
    gCerrarInformes = std::move(cerrar);
}
