#include "core/copia_seguridad.h"

#include "core/bases_datos.h"
#include "core/directorio_datos.h"
#include "core/globales.h"
#include "core/rutinas_tablas.h"
#include "core/rutinas_ventanas.h"
#include "platform/db/errores_jet.h"
#include "platform/ini/ini.h"
#include "platform/ui/dialogos.h"
#include "platform/sistema/directorios.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/ui/reloj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

const QString kMarca = QStringLiteral("Seguridad.Vub");
const QString kExtension = QStringLiteral(".Vub");

enum class Resultado { Copiada, Saltada, Danada, Fallida };

// Databases seeded by this start, by their full path in capitals.
QStringList& Sembradas() {
    static QStringList sembradas;
    return sembradas;
}

bool Sembrada(const QString& ruta) {
    return Sembradas().contains(QFileInfo(ruta).absoluteFilePath().toUpper());
}

// Whether the copy already in place holds what the database about to replace it lacks.
bool CopiaConDatos(const QString& copia) {
    EspacioTrabajo espacio;
    std::optional<BaseDatos> db = AbrirSiValida(espacio, copia);
    if (!db) return false;
    bool datos = false;
    try {
        datos = TieneDatosContribuyentes(*db);
    } catch (const ErrorSistema&) {
        datos = false;
    }
    db->close();
    return datos;
}

// A database just seeded, or one without a taxpayer's row, keeps the copy that may be the only
// good one of it.
bool ConservarCopia(const QString& origen, const BaseDatos& db, const QString& destino) {
    if (!QFileInfo::exists(destino)) return false;
    if (Sembrada(origen)) return true;
    try {
        if (TieneDatosContribuyentes(db)) return false;
    } catch (const ErrorSistema&) {
        return false;
    }
    return CopiaConDatos(destino);
}

// A consistent copy of the database even while another program of the family writes to it,
// made in FicheroEntero's temporary and put in place of the last one only when complete, whole
// and on the disk: a damaged database or a full disk must never cost the last good copy of it.
Resultado Copiar(const QString& origen, const QString& destino) {
    EspacioTrabajo espacio;
    std::optional<BaseDatos> db = AbrirSiValida(espacio, origen);
    if (!db) return Resultado::Saltada;
    if (ConservarCopia(origen, *db, destino)) return Resultado::Saltada;
    FicheroEntero copia(destino);
    if (!copia.abierto()) return Resultado::Fallida;
    const QString provisional = copia.rutaTemporal();
    try {
        db->copiar(provisional);
        db->close();
    } catch (const ErrorSistema& error) {
        // A database that another program keeps busy is skipped; anything else ends the copy.
        return EsErrorBloqueo(error.numero()) ? Resultado::Saltada : Resultado::Fallida;
    }
    bool integra = false;
    try {
        integra = EspacioTrabajo::checkDatabase(provisional, ConectarConClave());
    } catch (const ErrorSistema&) {
        integra = false;
    }
    if (!integra) return Resultado::Danada;
    const int codigo = copia.terminar().codigo;
    if (codigo == 0) return Resultado::Copiada;
    return codigo == EACCES || codigo == EPERM || codigo == EBUSY ? Resultado::Saltada
                                                                  : Resultado::Fallida;
}

// The marker is an empty file dated with the day of the last copy.
bool MarcarCopia(const QString& marca) {
    QFile fichero(marca);
    if (!fichero.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    fichero.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    fichero.setFileTime(Ahora(), QFileDevice::FileModificationTime);
    fichero.close();
    return true;
}

} // namespace

bool CopiaSeguridadDebida(std::optional<QDate> fechaMarca, const QDate& hoy) {
    if (!fechaMarca || !fechaMarca->isValid()) return true;
    return hoy.dayOfWeek() == Qt::Monday && *fechaMarca < hoy;
}

QStringList FicherosCopiaSeguridad() {
    const QString anyo = QString::number(kAnyoFiscal % 100).rightJustified(2, u'0');
    return {FicheroGeneral,
            QStringLiteral("Kiv") + anyo + QStringLiteral(".Mdb"),
            QStringLiteral("Tov") + anyo + QStringLiteral(".Mdb"),
            QStringLiteral("Ruk") + anyo + QStringLiteral(".Mdb"),
            QStringLiteral("Dru") + anyo + QStringLiteral(".Mdb")};
}

void CopiaSeguridadBD() {
    if (LeerIni(FicheroIni, QStringLiteral("General"), QStringLiteral("CopiaSeguridadBD"))
            .toUpper() == QStringLiteral("N"))
        return;
    const QString carpeta = PathDatos + QStringLiteral("Seguridad/");
    const QString marca = carpeta + kMarca;
    if (!QFileInfo(carpeta).isDir()) {
        if (!QDir().mkpath(carpeta)) {
            // Otherwise the data would go without a copy week after week; a read-only data
            // directory was already told at start-up, with the copy among what it cannot do.
            if (DatosSoloLectura(PathDatos)) return;
            const long numero = ErrorEscritura(PathDatos + QStringLiteral("Seguridad"));
            Dialogos::Mensaje(AvisoCopiaNoHecha(carpeta, numero ? numero : ErroresJet::ErrorDisco),
                              Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                              QStringLiteral("Copia de seguridad"));
            return;
        }
        QFile::setPermissions(carpeta,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        const QFileInfo info(marca);
        const std::optional<QDate> fecha =
            info.exists() ? std::optional(info.lastModified().date()) : std::nullopt;
        if (!CopiaSeguridadDebida(fecha, Hoy())) return;
    }

    QStringList danadas;
    {
        PunteroEspera espera;
        for (const QString& nombre : FicherosCopiaSeguridad()) {
            const QString origen = Directorios::BuscarSinMayusculas(PathDatos, nombre);
            if (origen.isEmpty()) continue;
            const Resultado resultado = Copiar(origen, carpeta + nombre + kExtension);
            if (resultado == Resultado::Fallida) return;
            if (resultado == Resultado::Danada) danadas.append(origen);
        }
        MarcarCopia(marca);
    }
    // The only word the copy says: silence here would let the user go on working on a damaged
    // file until the last good copy is a week older still.
    for (const QString& ruta : danadas)
        Dialogos::Mensaje(AvisoBaseDanada(ruta), Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                          QStringLiteral("Copia de seguridad"));
}

void AnotarBaseSembrada(const QString& ruta) {
    const QString clave = QFileInfo(ruta).absoluteFilePath().toUpper();
    if (!Sembradas().contains(clave)) Sembradas().append(clave);
}

bool BaseSembrada(const QString& ruta) {
    return Sembrada(ruta);
}

QString CopiaSeguridadDe(const QString& directorio, const QString& nombre) {
    return Directorios::BuscarSinMayusculas(directorio + QStringLiteral("Seguridad/"),
                                            nombre + kExtension);
}

bool TieneDatosContribuyentes(const BaseDatos& db) {
    const ColeccionTablas tablas = db.tableDefs();
    for (int i = 0; i < tablas.count(); ++i) {
        const DefinicionTabla t = tablas.item(i);
        if (t.attributes() != 0 || !ExisteCampo(t, QStringLiteral("Codigo"))) continue;
        bool fila = false;
        db.recorrerFilas(QStringLiteral("SELECT Codigo FROM [") + t.name() + u']', {},
                         [&](const QVector<QVariant>&) {
                             fila = true;
                             return false;
                         });
        if (fila) return true;
    }
    return false;
}

QString AvisoBaseNoEncontrada(const QString& directorio, const QString& nombre,
                              const QString& copia, const QDate& fechaCopia) {
    QString texto = QStringLiteral("No se ha encontrado la base de datos %1 en el directorio de "
                                   "datos\n\n%2\n\nSe ha creado de nuevo, sin sus datos, para que el "
                                   "programa pueda arrancar.")
                        .arg(nombre, QDir::toNativeSeparators(directorio));
    if (copia.isEmpty())
        return texto + QStringLiteral("\n\nNo hay ninguna copia de seguridad de esa base de datos "
                                      "en la carpeta Seguridad del directorio de datos.");
    return texto +
           QStringLiteral("\n\nLa última copia de seguridad de esa base de datos, del %1, está en"
                          "\n\n%2\n\nPara recuperar sus datos, cierre el programa y copie ese "
                          "fichero en el directorio de datos con el nombre %3. La copia de "
                          "seguridad automática no la sustituirá por la base de datos nueva.")
               .arg(fechaCopia.toString(QStringLiteral("dd/MM/yyyy")),
                    QDir::toNativeSeparators(copia), nombre);
}

QString AvisoCopiaNoHecha(const QString& carpeta, long numero) {
    return QStringLiteral("No se ha podido hacer la copia de seguridad de las bases de datos en "
                          "la carpeta %1.\n\n%2")
        .arg(QDir::toNativeSeparators(carpeta), ErrorJet(numero, carpeta).descripcion());
}

QString AvisoBaseDanada(const QString& ruta) {
    return QStringLiteral("La base de datos %1 está dañada. No se ha hecho su copia de seguridad "
                          "y se conserva la anterior.\n\nRepare la base de datos con la utilidad "
                          "de reparación antes de seguir trabajando con ella.")
        .arg(QDir::toNativeSeparators(ruta));
}
