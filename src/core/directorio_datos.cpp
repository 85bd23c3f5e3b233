/*
 * Sets up the program's data directory and switches it for another. CrearPathDatos checks the year
 * folder, creates the directory, seeds each missing database through SembrarBase, warns of
 * databases that once had a backup but are now gone, and records the directory under [General]
 * PathDatos. ValidarDirectorios is the acceptance step of the change-of-directory window: it
 * checks and records the programs folder, resolves the data folder and makes it current through
 * CrearPathDatos. The accepted directory is left in the shared ValorBrw. MostrarCambiarDir clears
 * ValorBrw before opening the window and tests it afterwards; CambiarDirectorioDatos instead tells
 * acceptance by whether DbGeneral is still open.
 */
#include "core/directorio_datos.h"

#include "core/arranque.h"
#include "core/bases_datos.h"
#include "core/cambiar_dir.h"
#include "core/copia_seguridad.h"
#include "core/globales.h"
#include "core/programas_familia.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_tablas.h"
#include "core/tratar_error.h"
#include "platform/db/errores_jet.h"
#include "platform/error_sistema.h"
#include "platform/ini/directorios_familia.h"
#include "platform/ini/ini.h"
#include "platform/sistema/directorios.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/text/cp1252.h"
#include "platform/ui/dialogos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kTitulo = QStringLiteral("Información");

// The last two digits, zero-padded: 2015 gives "15", 2005 gives "05".
QString DosDigitos(int anyo) {
    return QString::number(anyo % 100).rightJustified(2, u'0');
}

// Callers join file names straight onto the result, so "C:/Datos" becomes "C:/Datos/" and
// "C:/Datos/" is left as it is.
QString ConBarra(QString ruta) {
    if (!ruta.endsWith(u'/')) ruta += u'/';
    return ruta;
}

// Seeds a database that the directory lacks. The copy is written whole (FicheroEntero) and put in
// place only when no file has appeared there meanwhile: two first starts on one new directory
// never replace a database the other has already opened, and a copy cut short never stands as a
// database. A template carries the system's password, so the copy takes the installation's.
void SembrarBase(const QString& origen, const QString& destino, bool plantilla) {
    // Checked before any copy is started, so a missing source leaves nothing behind at the
    // destination; the throw reaches CrearPathDatos' handler.
    if (!QFileInfo(origen).isFile())
        throw ErrorSistema(ErroresFichero::FicheroNoEncontrado,
                           QStringLiteral("No se ha encontrado el archivo"));
    // The copy lives at copia.rutaTemporal() until terminarSinReemplazar, so a failed copy never
    // occupies the destination name.
    FicheroEntero copia(destino);
    if (!copia.copiarDe(origen)) throw ErrorDeSistema(copia.resultado().codigo, destino);
    // The password is changed on the temporary copy, so the seeded file never stands at its final
    // name with the default password. A copy of last year's database (plantilla false) keeps its
    // own password.
    if (plantilla && ClaveBD() != kClaveBDPorDefecto) {
        EspacioTrabajo espacio;
        BaseDatos db = espacio.openDatabase(copia.rutaTemporal(), true, false,
                                            QStringLiteral(";pwd=") + kClaveBDPorDefecto);
        db.newPassword(kClaveBDPorDefecto, ClaveBD());
        db.close();
    }
    // Any result other than grabado is thrown with its own code and the destination path.
    const ResultadoFichero r = copia.terminarSinReemplazar();
    if (!r.grabado()) throw ErrorDeSistema(r.codigo, destino);
}

// An empty result from Directorios::BuscarSinMayusculas means the name is absent.
bool Existe(const QString& carpeta, const QString& nombre) {
    return !Directorios::BuscarSinMayusculas(carpeta, nombre).isEmpty();
}

// Shows the change-of-directory window. True when a new data directory was accepted.
bool MostrarCambiarDir() {
    // Cleared first, so a value left by an earlier window cannot pass for an acceptance.
    ValorBrw.clear();
    {
        // The window is destroyed at the end of this block, before ValorBrw is read.
        CambiarDir ventana;
        ventana.exec();
    }
    if (ValorBrw.toString().isEmpty()) return false;
    // Cleared again so the accepted directory does not linger for the next reader.
    ValorBrw.clear();
    return true;
}

} // namespace

bool CrearPathDatos(const QString& directorio) {
    // The templates live in the year folder; without it nothing can be seeded, so the function
    // stops before creating anything.
    if (!QFileInfo(CarpetaAnyo()).isDir()) {
        Dialogos::Mensaje(QStringLiteral("Faltan algunos ficheros necesarios para el buen "
                                         "funcionamineto del programa.\nSe recomienda reinstalar "
                                         "la Aplicación."),
                          Dialogos::Botones::Aceptar, TituloAplicacion());
        return false;
    }
    // A relative record of this same directory stays as the user wrote it.
    const bool registrado = DirectorioDatosRegistrado() == directorio;
    // Only a directory not yet recorded is checked, since the recorded one was already read back
    // from the INI file.
    if (!registrado && !NombreRegistrable(directorio)) return false;
    if (!QFileInfo(directorio).isDir() && !CrearDirectorio(directorio)) return false;
    // Filled before any seeding, because after it every database would exist. Example: a directory
    // with the program's database but no general one lists the general as lost. A new empty
    // directory with no backups lists nothing, so both databases are seeded silently.
    QStringList perdidas; // databases of a directory in use that it no longer has
    try {
        const QString datos = IdAplicacion + QStringLiteral(".MDB");
        // A database that has a backup copy, or the general one beside this program's data, was
        // there before: missing now, it is a lost one, not a first start. The general database
        // alone says nothing of this program's: another program of the family may have made it.
        if (!Existe(directorio, FicheroGeneral) &&
            (Existe(directorio, datos) || !CopiaSeguridadDe(directorio, FicheroGeneral).isEmpty()))
            perdidas << FicheroGeneral;
        if (!Existe(directorio, datos) && !CopiaSeguridadDe(directorio, datos).isEmpty())
            perdidas << datos;
        // Last year's general database is reused when it is in the directory and the marker file
        // named with kAnyoFiscal is absent from the system directory. Otherwise the year folder's
        // template, prefixed "_", is used. With kAnyoAnterior 2015 the name looked for is
        // "GEN15.MDB".
        if (!Existe(directorio, FicheroGeneral)) {
            const QString anterior = QStringLiteral("GEN") + DosDigitos(kAnyoAnterior) +
                                     QStringLiteral(".MDB");
            const QString marca =
                QStringLiteral("VUB") + QString::number(kAnyoFiscal) + QStringLiteral(".DLL");
            const bool desdeAnterior = Existe(directorio, anterior) &&
                                       !Existe(DirectorioSistema(), marca);
            SembrarBase(desdeAnterior ? RutaFichero(directorio, anterior)
                                      : RutaFichero(CarpetaAnyo(), u'_' + FicheroGeneral),
                        directorio + FicheroGeneral, !desdeAnterior);
            // Noted only after SembrarBase returned without throwing.
            AnotarBaseSembrada(directorio + FicheroGeneral);
        }
        // Always seeded from its template, after the general database.
        if (!Existe(directorio, datos)) {
            SembrarBase(RutaFichero(CarpetaAnyo(), u'_' + datos), directorio + datos, true);
            AnotarBaseSembrada(directorio + datos);
        }
    } catch (const ErrorSistema& error) {
        // A failure here returns false without writing the INI or showing the lost-database
        // warnings; databases seeded before the failure stay.
        TratarError(QStringLiteral("Rutinas Generales"), QStringLiteral("CrearPathDatos%()"),
                    error);
        return false;
    }
    // Shown after seeding, so the user learns of each loss even though a new database now stands
    // there; each message names the backup and its last-modified date.
    for (const QString& nombre : perdidas) {
        const QString copia = CopiaSeguridadDe(directorio, nombre);
        Dialogos::Mensaje(AvisoBaseNoEncontrada(directorio, nombre, copia,
                                                QFileInfo(copia).lastModified().date()),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion, kTitulo);
    }
    // Written only for a new directory, so a relative record of the same directory keeps its text.
    if (!registrado)
        GrabarIni(FicheroIni, QStringLiteral("General"), QStringLiteral("PathDatos"), directorio);
    return true;
}

// Example: with PathAplicacion "C:/Prog/", a record of "Datos" gives "C:/Prog/Datos/", and
// cleanPath turns "../Datos" into "C:/Datos/".
QString DirectorioDatosRegistrado() {
    const QString ruta = LeerIni(FicheroIni, QStringLiteral("General"), QStringLiteral("PathDatos"));
    if (ruta.isEmpty()) return ruta;
    // The program's own folder, not wherever it was started from.
    if (QDir::isRelativePath(ruta)) return ConBarra(QDir::cleanPath(PathAplicacion + ruta));
    return ConBarra(ruta);
}

// The test uses RepresentableEnCp1252; the dialog is shown only on refusal.
bool NombreRegistrable(const QString& directorio) {
    if (RepresentableEnCp1252(directorio)) return true;
    Dialogos::Mensaje(QStringLiteral("El nombre del directorio\n\n") + directorio +
                          QStringLiteral("\n\ntiene caracteres que no se pueden guardar en el "
                                         "fichero de configuración VUB.INI, y el programa no lo "
                                         "encontraría al volver a arrancar.\nSeleccione un "
                                         "directorio cuyo nombre no tenga esos caracteres."),
                      Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion, kTitulo);
    return false;
}

// A database that is missing is tested at the path it would have, so a directory that cannot take
// new files counts too. Only ErroresJet::SoloLectura counts; any other error answers false.
bool DatosSoloLectura(const QString& directorio) {
    for (const QString& nombre : QStringList{FicheroGeneral, IdAplicacion + QStringLiteral(".MDB")}) {
        const QString fichero = Directorios::BuscarSinMayusculas(directorio, nombre);
        if (ErrorEscritura(fichero.isEmpty() ? directorio + nombre : fichero) ==
            ErroresJet::SoloLectura)
            return true;
    }
    return false;
}

void AvisarSiSoloLectura() {
    // Once per directory: a start that chose it in the change-of-directory window was told there.
    static QString avisado;
    // Cleared when writable, so a directory that becomes read-only again is warned about again.
    if (!DatosSoloLectura(PathDatos)) {
        avisado.clear();
        return;
    }
    if (avisado == PathDatos) return;
    avisado = PathDatos;
    Dialogos::Mensaje(QStringLiteral("No se puede escribir en el directorio de datos\n\n") +
                          PathDatos +
                          QStringLiteral("\n\nEl directorio o sus bases de datos son de solo "
                                         "lectura: podrá consultar los datos, pero no se "
                                         "guardará ningún cambio ni se hará la copia de "
                                         "seguridad automática.\nCompruebe los permisos del "
                                         "directorio o seleccione otro con la opción 'Cambiar "
                                         "Directorio de Datos'."),
                      Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion, kTitulo);
}

// Steps run in order: the programs folder is checked and recorded in the INI before the data field
// is looked at, so a refused data directory still leaves PathAplicacion recorded.
CampoDirectorio ValidarDirectorios(DirectoriosElegidos& d) {
    auto avisar = [](const QString& texto, CampoDirectorio campo) {
        Dialogos::Mensaje(texto, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          kTitulo);
        return campo;
    };
    if (d.programas.trimmed().isEmpty())
        return avisar(QStringLiteral("Se ha de informar un directorio de programas."),
                      CampoDirectorio::Programas);
    d.programas = ConBarra(d.programas);
    // The program's own letters ("Ruk") with the year, or its general program.
    const QString letras = QStringLiteral("Ruk");
    // Either executable is enough: the yearly one, built from kAnyoFiscal, or the one ending in
    // "gub".
    if (BuscarPrograma(d.programas, letras + QString::number(kAnyoFiscal) + QStringLiteral(".EXE"))
            .isEmpty() &&
        BuscarPrograma(d.programas, letras + QStringLiteral("gub.EXE")).isEmpty())
        return avisar(QStringLiteral("En el directorio de programas seleccionado no están "
                                     "instaladas\r\nlas aplicaciones de VUB Informática."),
                      CampoDirectorio::Programas);
    if (!NombreRegistrable(d.programas)) return CampoDirectorio::Programas;
    GrabarIni(FicheroIni, QStringLiteral("General"), QStringLiteral("PathAplicacion"),
              d.programas);
    if (d.datos.trimmed().isEmpty())
        return avisar(QStringLiteral("Se ha de informar el directorio de datos."),
                      CampoDirectorio::Datos);
    d.datos = ConBarra(d.datos);
    // A relative directory lies in the program directory, as when it is read back.
    if (QDir::isRelativePath(d.datos)) d.datos = ConBarra(QDir::cleanPath(d.programas + d.datos));
    if (!NombreRegistrable(d.datos)) return CampoDirectorio::Datos;
    // Answering anything but Si leaves the data field to correct, and nothing is created.
    if (!QFileInfo(d.datos).isDir() &&
        Dialogos::Mensaje(QStringLiteral("El directorio de datos no existe. ¿Desea crearlo ahora?"),
                          Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                          kTitulo) != Dialogos::Respuesta::Si)
        return CampoDirectorio::Datos;
    if (!CrearPathDatos(d.datos)) return CampoDirectorio::Datos;
    // PathDatos and ValorBrw change only after CrearPathDatos succeeded. The old databases are
    // closed before the check for read-only data, which reads PathDatos.
    PathDatos = d.datos;
    ValorBrw = d.datos;
    CerrarBDs();
    QDir().mkpath(PathDatos + QStringLiteral("Imagenes/"));
    AvisarSiSoloLectura();
    return CampoDirectorio::Ninguno;
}

bool PedirDirectorioDatos() {
    if (Dialogos::Mensaje(QStringLiteral("¿Desea seleccionar un nuevo directorio de datos para "
                                         "poder trabajar?"),
                          Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                          kTitulo) != Dialogos::Respuesta::Si)
        return false;
    // The open databases are closed before the window opens.
    CerrarBDs();
    return MostrarCambiarDir();
}

bool ElegirOtroDirectorioDatos(const QString& perdido) {
    if (Dialogos::Mensaje(QStringLiteral("No se encuentra el directorio de datos\n\n") + perdido +
                              QStringLiteral("\n\nSi está en un disco externo o en una unidad de "
                                             "red, conéctelo y vuelva a arrancar el programa."
                                             "\n\n¿Desea seleccionar ahora otro directorio de "
                                             "datos?"),
                          Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                          kTitulo) != Dialogos::Respuesta::Si)
        return false;
    // The proposed data folder is offered; the record changes only on acceptance.
    const QString anterior = PathDatos;
    // The window offers the proposed folder through PathDatos; a refusal puts back the previous
    // value.
    PathDatos = CarpetaDatosPorDefecto();
    if (MostrarCambiarDir()) return true;
    PathDatos = anterior;
    return false;
}

bool CambiarDirectorioDatos() {
    {
        CambiarDir ventana;
        ventana.exec();
    }
    // This path does not read ValorBrw; it is cleared so that the value does not linger.
    ValorBrw.clear();
    // Left without accepting: nothing changed.
    if (DbGeneral.isOpen()) return true;
    // Any result but kBDsAbiertas answers false. ReformatearDbApl runs only on databases that
    // opened.
    if (AbrirBDs() != kBDsAbiertas) return false;
    ReformatearDbApl(DbDatos);
    return true;
}
