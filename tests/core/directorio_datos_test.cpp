/*
 * Tests the setup and change of the data directory: seeding GEN16.MDB and RUK16.MDB into a new
 * directory, naming a database found missing, refusing failures and directory names the INI file
 * cannot hold, checking the chosen directories in order, and reopening the databases after a
 * change. Each test builds its own InstalacionPrueba, writes the files a case needs, and scripts
 * the expected dialogs in a Dialogos::Guion before calling the function. Results are read back
 * from file contents, the INI values, the global paths and the open databases.
 */
#include "core/directorio_datos.h"

#include "core/bases_datos.h"
#include "core/cambiar_dir.h"
#include "core/rutinas_tablas.h"
#include "instalacion_prueba.h"
#include "platform/ui/dialogos_guion.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using Dialogos::Respuesta;

namespace {

// Reads a whole file. When the file cannot be opened, readAll gives an empty array, so a missing
// database compares equal only to empty content.
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Creates the parent folders first, so a path under "Seguridad/" or a new directory can be written
// in one call. WriteOnly truncates, and empty content still leaves a file whose presence is what
// counts.
void Escribir(const QString& ruta, const QByteArray& contenido) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(contenido);
}

} // namespace

// Where each database of a new data directory comes from. Existing files are never overwritten;
// last year's general database is taken unless the installation marker says otherwise; names
// are found whatever their case.
TEST(CrearPathDatos, SiembraLasBasesQueFaltan) {
    struct Caso {
        const char* nombre;
        // Each name field holds a file name in its own case, and an empty string means no file is
        // written.
        const char* gen16;  // already in the directory ("" none)
        const char* ruk16;
        const char* gen15;
        bool marca;
        const char* esperadoGen; // "plantilla", "gen15" or the existing content
        const char* esperadoRuk;
    };
    const Caso casos[] = {
        {"vacio", "", "", "", false, "plantilla", "plantilla"},
        {"con GEN15", "", "", "GEN15", false, "gen15", "plantilla"},
        {"con GEN15 en minusculas", "", "", "gen15.mdb", false, "gen15", "plantilla"},
        {"con GEN15 y marca", "", "", "GEN15", true, "plantilla", "plantilla"},
        {"con GEN16", "GEN16.MDB", "", "GEN15", false, "mio", "plantilla"},
        {"con Gen16 en minusculas", "Gen16.mdb", "", "", false, "mio", "plantilla"},
        {"con las dos", "GEN16.MDB", "ruk16.mdb", "", false, "mio", "mio"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        InstalacionPrueba instalacion;
        const QString datos = instalacion.datos();
        const QString gen15 = QString::fromUtf8(c.gen15);
        // The bare token "GEN15" stands for the upper-case name GEN15.MDB, while any other value
        // is used as written, so "gen15.mdb" checks that last year's database is found in lower
        // case.
        if (!gen15.isEmpty())
            Escribir(datos + (gen15 == QStringLiteral("GEN15") ? QStringLiteral("GEN15.MDB") : gen15),
                     "gen15");
        // *c.gen16 is true for any non-empty name, so only the cases that list a file pre-create
        // it, with content "mio" that a seed copy would overwrite.
        if (*c.gen16) Escribir(datos + QString::fromUtf8(c.gen16), "mio");
        if (*c.ruk16) Escribir(datos + QString::fromUtf8(c.ruk16), "mio");
        // The marker is an empty file in the Windows folder; with it, the "con GEN15 y marca" case
        // expects the template instead of last year's database.
        if (c.marca) Escribir(instalacion.dir.windows() + QStringLiteral("Vub2016.dll"), "");

        // No answers are scripted, and the check at the end of the loop requires that no dialog
        // was shown in any seeding case.
        Dialogos::Guion guion;
        ASSERT_TRUE(CrearPathDatos(datos));
        // "plantilla" maps to the template's bytes. Any other origin is compared literally,
        // because Escribir stored exactly "gen15" or "mio" as the content.
        auto esperado = [&](const char* origen, const QString& plantilla) {
            const QByteArray o(origen);
            return o == "plantilla" ? Leer(instalacion.plantilla(plantilla)) : o;
        };
        // The expected path keeps the existing file's own case (for example Gen16.mdb) and falls
        // back to the upper-case name. Together with the count below, this proves that no second
        // copy was added beside a differently cased file.
        const QString gen16 = *c.gen16 ? datos + QString::fromUtf8(c.gen16)
                                       : datos + QStringLiteral("GEN16.MDB");
        const QString ruk16 = *c.ruk16 ? datos + QString::fromUtf8(c.ruk16)
                                       : datos + QStringLiteral("RUK16.MDB");
        EXPECT_EQ(Leer(gen16), esperado(c.esperadoGen, QStringLiteral("GEN16.MDB")));
        EXPECT_EQ(Leer(ruk16), esperado(c.esperadoRuk, QStringLiteral("RUK16.MDB")));
        // Exactly two files whose names contain "16." in any case must remain: Gen16.mdb plus a
        // new GEN16.MDB would make three on a case-sensitive file system.
        EXPECT_EQ(QDir(datos).entryList(QDir::Files).filter(QStringLiteral("16."),
                                                             Qt::CaseInsensitive).size(), 2);
        // The directory is recorded in the INI under PathDatos exactly as it was passed, trailing
        // separator included.
        EXPECT_EQ(instalacion.leerIni(QStringLiteral("PathDatos")), datos);
        EXPECT_TRUE(guion.mostrados().isEmpty());
    }
}

// A database that was there before and is missing now is named, with where its last copy lies
// or that there is none; a first start, or the general database made by another program of the
// family, says nothing (above).
TEST(CrearPathDatos, NombraLaBasePerdida) {
    struct Caso {
        const char* nombre;
        // Only one of the two databases is written, so the other counts as lost, not as a first
        // start.
        const char* presente; // the one left in the directory
        const char* copia;    // its backup copy in "Seguridad/" ("" none)
        const char* perdida;
    };
    // The backup in the third case is named "Ruk16.Mdb.Vub", so the backup is found whatever its
    // case, yet the message names the database in upper case.
    const Caso casos[] = {
        {"general perdida, sin copia", "RUK16.MDB", "", "GEN16.MDB"},
        {"general perdida, con copia", "RUK16.MDB", "GEN16.MDB.Vub", "GEN16.MDB"},
        {"datos perdidos, con copia", "GEN16.MDB", "Ruk16.Mdb.Vub", "RUK16.MDB"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        InstalacionPrueba instalacion;
        const QString datos = instalacion.datos();
        Escribir(datos + QString::fromLatin1(c.presente), "mio");
        // The backup lives in the Seguridad subfolder with the .Vub suffix, and an empty field
        // means no backup is written at all.
        const QString copia = *c.copia ? datos + QStringLiteral("Seguridad/") + QString::fromLatin1(c.copia)
                                       : QString();
        if (!copia.isEmpty()) Escribir(copia, "copia");
        // The expected text is assembled from the same pieces the message uses: native separators
        // for both paths and the backup's modification date as dd/MM/yyyy. The branch with no
        // backup ends differently from the one that gives the recovery steps.
        const QString texto =
            QStringLiteral("No se ha encontrado la base de datos ") + QString::fromLatin1(c.perdida) +
            QStringLiteral(" en el directorio de datos\n\n") + QDir::toNativeSeparators(datos) +
            QStringLiteral("\n\nSe ha creado de nuevo, sin sus datos, para que el programa pueda "
                           "arrancar.") +
            (copia.isEmpty()
                 ? QStringLiteral("\n\nNo hay ninguna copia de seguridad de esa base de datos en "
                                  "la carpeta Seguridad del directorio de datos.")
                 : QStringLiteral("\n\nLa última copia de seguridad de esa base de datos, del ") +
                       QFileInfo(copia).lastModified().date().toString(QStringLiteral("dd/MM/yyyy")) +
                       QStringLiteral(", está en\n\n") + QDir::toNativeSeparators(copia) +
                       QStringLiteral("\n\nPara recuperar sus datos, cierre el programa y copie "
                                      "ese fichero en el directorio de datos con el nombre ") +
                       QString::fromLatin1(c.perdida) +
                       QStringLiteral(". La copia de seguridad automática no la sustituirá por la "
                                      "base de datos nueva."));
        Dialogos::Guion guion;
        // The answer is tied to this exact text, title and button/icon style, so any other wording
        // or style leaves the script unconsumed.
        guion.responder(Respuesta::Aceptar, texto,
                        {.titulo = QStringLiteral("Información"),
                         .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion});
        ASSERT_TRUE(CrearPathDatos(datos));
        // On failure, the texts actually shown are printed to make a wording difference visible.
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        // The present database keeps its content "mio", and the lost one now exists again.
        EXPECT_EQ(Leer(datos + QString::fromLatin1(c.presente)), QByteArray("mio"));
        EXPECT_TRUE(QFileInfo::exists(datos + QString::fromLatin1(c.perdida)));
    }
}

TEST(CrearPathDatos, FallosNoGrabanElDirectorio) {
    InstalacionPrueba instalacion;
    // The informer records each reported error, so the count below shows that the missing template
    // was reported exactly once.
    InformadorGrabador informador;
    Dialogos::Guion guion;

    // A template missing: reported, nothing recorded.
    QFile::remove(instalacion.plantilla(QStringLiteral("RUK16.MDB")));
    EXPECT_FALSE(CrearPathDatos(instalacion.datos()));
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("CrearPathDatos%()"));
    EXPECT_FALSE(QFileInfo::exists(instalacion.datos() + QStringLiteral("RUK16.MDB")));

    // No year folder: the reinstall message.
    QDir(instalacion.anyo()).removeRecursively();
    EXPECT_FALSE(CrearPathDatos(instalacion.dir.ruta(QStringLiteral("otros/"))));
    EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("Se recomienda reinstalar")));
    EXPECT_FALSE(QFileInfo::exists(instalacion.dir.ruta(QStringLiteral("otros"))));
    // PathDatos is still empty after both failures, so neither call recorded its directory.
    EXPECT_TRUE(instalacion.leerIni(QStringLiteral("PathDatos")).isEmpty());
}

// Accepting the change of directories: each check in its order, the program directory recorded
// once the programs are found there, even when the data directory is then refused.
TEST(ValidarDirectorios, ComprobacionesEnOrden) {
    InstalacionPrueba instalacion;
    // Seeds the installation and places a test program in the program directory, so that directory
    // passes the check for installed programs.
    instalacion.sembrar();
    ProgramaDePrueba(instalacion.programa() + QStringLiteral("ruk2016"));
    const QString otro = instalacion.dir.ruta(QStringLiteral("otro"));
    const QString nuevos = instalacion.dir.ruta(QStringLiteral("nuevos"));
    QDir().mkpath(otro);
    // Each case gives the directories chosen, the one message expected with its answer, the field
    // returned for correction, and the PathAplicacion value that should then be recorded.
    struct Caso {
        QString programas, datos;
        QString mensaje; // the message shown; empty for none
        Respuesta respuesta;
        CampoDirectorio campo;
        QString programasGrabado;
    };
    // The cases follow the order of the checks. A blank program name counts as empty, and a folder
    // without the programs is refused before anything is recorded. From the third case on,
    // PathAplicacion is recorded even though the data directory is refused. The last case drops
    // the trailing separator and answers No to creating the directory.
    const Caso casos[] = {
        {QStringLiteral("  "), QString(), QStringLiteral("Se ha de informar un directorio de programas."),
         Respuesta::Aceptar, CampoDirectorio::Programas, QString()},
        {otro, instalacion.datos(), QStringLiteral("En el directorio de programas seleccionado no están "
                                                  "instaladas\r\nlas aplicaciones de VUB Informática."), Respuesta::Aceptar,
         CampoDirectorio::Programas, QString()},
        {instalacion.programa(), QString(), QStringLiteral("Se ha de informar el directorio de datos."),
         Respuesta::Aceptar, CampoDirectorio::Datos, instalacion.programa()},
        {instalacion.programa().chopped(1), nuevos, QStringLiteral("El directorio de datos no existe. ¿Desea crearlo ahora?"),
         Respuesta::No, CampoDirectorio::Datos, instalacion.programa()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.mensaje));
        // Clearing PathAplicacion before each case ensures that the value read afterwards was
        // written by that case alone.
        instalacion.grabarIni(QStringLiteral("PathAplicacion"), QString());
        Dialogos::Guion guion;
        guion.responder(c.respuesta, c.mensaje);
        DirectoriosElegidos elegidos{c.programas, c.datos};
        EXPECT_EQ(ValidarDirectorios(elegidos), c.campo);
        EXPECT_TRUE(guion.agotado());
        EXPECT_EQ(instalacion.leerIni(QStringLiteral("PathAplicacion")), c.programasGrabado);
        // In no refused case may the "nuevos" directory be created.
        EXPECT_FALSE(QFileInfo::exists(nuevos));
    }

    // Accepted: the new directory is made, seeded, recorded, and the databases closed.
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    Dialogos::Guion guion;
    guion.responder(Respuesta::Si, QStringLiteral("El directorio de datos no existe. ¿Desea crearlo ahora?"));
    DirectoriosElegidos elegidos{instalacion.programa(), nuevos};
    EXPECT_EQ(ValidarDirectorios(elegidos), CampoDirectorio::Ninguno);
    EXPECT_TRUE(guion.agotado());
    // The accepted data directory gains a trailing '/', and that same form reaches the chosen
    // value, PathDatos, ValorBrw and the INI.
    EXPECT_EQ(elegidos.datos, nuevos + u'/');
    EXPECT_EQ(PathDatos, nuevos + u'/');
    EXPECT_EQ(ValorBrw.toString(), nuevos + u'/');
    EXPECT_EQ(instalacion.leerIni(QStringLiteral("PathDatos")), nuevos + u'/');
    EXPECT_TRUE(QFileInfo::exists(nuevos + QStringLiteral("/GEN16.MDB")));
    // Accepting seeds the new directory with the databases and also creates its Imagenes folder.
    EXPECT_TRUE(QFileInfo(nuevos + QStringLiteral("/Imagenes")).isDir());
    EXPECT_FALSE(DbGeneral.isOpen());
}

// An installation with its own password seeds databases that open with it (the templates carry
// the system's), private to their owner; last year's database is copied as it is.
TEST(CrearPathDatos, SiembraConLaClaveDeLaInstalacion) {
    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    // A ClaveBD in the INI replaces the templates' password in the seeded databases.
    instalacion.grabarIni(QStringLiteral("ClaveBD"), QStringLiteral("secreta"));
    Dialogos::Guion guion;
    ASSERT_TRUE(CrearPathDatos(instalacion.datos()));
    // The databases must open with the installation's password. They are then closed so that each
    // file can be opened again on its own below.
    EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
    CerrarBDs();
    for (const char* nombre : {"GEN16.MDB", "RUK16.MDB"}) {
        SCOPED_TRACE(nombre);
        const QString ruta = instalacion.datos() + QString::fromLatin1(nombre);
        EXPECT_TRUE(BDValida(ruta));
        // Masking out the owner and user read/write bits must leave nothing: no group or other
        // permission may remain.
        EXPECT_EQ(QFileInfo(ruta).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ReadUser | QFile::WriteUser),
                  QFile::Permissions());
        EspacioTrabajo espacio;
        try {
            // Opening with the templates' password has to throw, and the error number expected is
            // 3031; reaching the next line is a failure.
            espacio.openDatabase(ruta, false, false, QStringLiteral(";pwd=tolmo"));
            ADD_FAILURE() << "abierta con la clave del sistema";
        } catch (const ErrorSistema& e) {
            EXPECT_EQ(e.numero(), 3031);
        }
    }
    // Seeding with a password reports no errors.
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado());
}

// A database name taken between the look and the copy (here by a link whose target is gone, which
// the look does not see, as a second start's file would be) is never replaced.
TEST(CrearPathDatos, NoReemplazaUnNombreOcupado) {
    InstalacionPrueba instalacion;
    QDir().mkpath(instalacion.datos());
    const QString otro = instalacion.dir.ruta(QStringLiteral("otro/GEN16.MDB"));
    // A link to a target that does not exist: QFileInfo::exists follows links and reports false,
    // so an existence check would take the name as free.
    ASSERT_TRUE(QFile::link(otro, instalacion.datos() + QStringLiteral("GEN16.MDB")));
    Dialogos::Guion guion;
    ASSERT_TRUE(CrearPathDatos(instalacion.datos()));
    const QFileInfo ocupado(instalacion.datos() + QStringLiteral("GEN16.MDB"));
    // The link is still there and its target is still absent, so the copy did not write through
    // the link. RUK16.MDB is created normally beside it.
    EXPECT_TRUE(ocupado.isSymLink());
    EXPECT_EQ(ocupado.symLinkTarget(), otro);
    EXPECT_FALSE(QFileInfo::exists(otro));
    EXPECT_TRUE(QFileInfo(instalacion.datos() + QStringLiteral("RUK16.MDB")).isFile());
    // Nothing of the passing copies is left behind.
    EXPECT_EQ(QDir(instalacion.datos()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 2);
}

// A directory whose name the shared INI file cannot hold is neither made nor recorded, and the
// user is told why; the same name within Windows-1252 is accepted.
TEST(CrearPathDatos, NombreQueElIniNoGuarda) {
    struct Caso {
        const char* nombre;
        bool registrable;
    };
    // Ł and the minus sign U+2212 lie outside Windows-1252, while ñ and € lie inside it, so only
    // the third name can be stored.
    const Caso casos[] = {{"Łódź", false}, {"Datos−2016", false}, {"Año € Peña", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        InstalacionPrueba instalacion;
        // The directory is passed with a trailing '/', which is also the form expected in the INI
        // and in the message.
        const QString directorio = instalacion.dir.ruta(QString::fromUtf8(c.nombre)) + u'/';
        Dialogos::Guion guion;
        // A refused name returns false, creates no directory, records nothing and shows exactly
        // one message with the full path.
        EXPECT_EQ(CrearPathDatos(directorio), c.registrable);
        EXPECT_EQ(QFileInfo(directorio).isDir(), c.registrable);
        EXPECT_EQ(instalacion.leerIni(QStringLiteral("PathDatos")),
                  c.registrable ? directorio : QString());
        if (c.registrable) {
            EXPECT_TRUE(guion.mostrados().isEmpty());
        } else {
            ASSERT_EQ(guion.mostrados().size(), 1);
            EXPECT_EQ(guion.mostrados()[0].texto,
                      QStringLiteral("El nombre del directorio\n\n") + directorio +
                          QStringLiteral("\n\ntiene caracteres que no se pueden guardar en el "
                                         "fichero de configuración VUB.INI, y el programa no lo "
                                         "encontraría al volver a arrancar.\nSeleccione un "
                                         "directorio cuyo nombre no tenga esos caracteres."));
        }
    }
}

// Accepting the change of directories: a program directory whose name the INI file cannot hold
// is refused before it is recorded; a relative data directory lies in the program directory, not
// in the current one.
TEST(ValidarDirectorios, RelativoYNombreQueElIniNoGuarda) {
    InstalacionPrueba instalacion;
    instalacion.sembrar();
    const QString ajeno = instalacion.dir.ruta(QStringLiteral("Łódź/"));
    QDir().mkpath(ajeno);
    // The refused folder holds the programs too, so the only reason left for refusing it is its
    // name.
    ProgramaDePrueba(ajeno + QStringLiteral("Ruk2016"));
    ProgramaDePrueba(instalacion.programa() + QStringLiteral("Ruk2016"));
    {
        Dialogos::Guion guion;
        guion.responder(Respuesta::Aceptar,
                        QStringLiteral("El nombre del directorio\n\n") + ajeno +
                            QStringLiteral("\n\ntiene caracteres que no se pueden guardar en el "
                                           "fichero de configuración VUB.INI, y el programa no lo "
                                           "encontraría al volver a arrancar.\nSeleccione un "
                                           "directorio cuyo nombre no tenga esos caracteres."),
                        {.titulo = QStringLiteral("Información"),
                         .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion});
        DirectoriosElegidos elegidos{ajeno, instalacion.datos()};
        EXPECT_EQ(ValidarDirectorios(elegidos), CampoDirectorio::Programas);
        EXPECT_TRUE(guion.agotado());
        // The refusal comes before PathAplicacion is recorded, unlike the data-directory refusals
        // above.
        EXPECT_TRUE(instalacion.leerIni(QStringLiteral("PathAplicacion")).isEmpty());
    }
    const QString actual = instalacion.dir.ruta(QStringLiteral("actual"));
    // An "Otros" folder exists in the current directory. If the relative name were resolved there,
    // no creation would be asked and that folder would receive the databases.
    QDir().mkpath(actual + QStringLiteral("/Otros"));
    QDir::setCurrent(actual);
    Dialogos::Guion guion;
    guion.responder(Respuesta::Si, QStringLiteral("El directorio de datos no existe. ¿Desea crearlo ahora?"));
    // The relative "Otros" must resolve against the program directory, which ends with a
    // separator, giving programa()+"Otros/".
    DirectoriosElegidos elegidos{instalacion.programa(), QStringLiteral("Otros")};
    EXPECT_EQ(ValidarDirectorios(elegidos), CampoDirectorio::Ninguno);
    EXPECT_TRUE(guion.agotado());
    EXPECT_EQ(PathDatos, instalacion.programa() + QStringLiteral("Otros/"));
    EXPECT_TRUE(QFileInfo::exists(instalacion.programa() + QStringLiteral("Otros/GEN16.MDB")));
    // The folder in the current directory stays empty.
    EXPECT_TRUE(QDir(actual + QStringLiteral("/Otros")).isEmpty());
}

// The change of data directory while the program runs reopens the databases in the new directory
// and brings its tables up to date.
TEST(CambiarDirectorioDatos, ReabreYActualiza) {
    InstalacionPrueba instalacion;
    instalacion.sembrar();
    ProgramaDePrueba(instalacion.programa() + QStringLiteral("Ruk2016"));
    // The databases are open in the original directory before the change, so the change must
    // reopen them elsewhere.
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    const QString nuevos = instalacion.dir.ruta(QStringLiteral("nuevos/"));
    QDir().mkpath(nuevos);
    QFile::copy(instalacion.plantilla(QStringLiteral("GEN16.MDB")), nuevos + QStringLiteral("GEN16.MDB"));
    QFile::copy(instalacion.plantilla(QStringLiteral("RUK16.MDB")), nuevos + QStringLiteral("RUK16.MDB"));
    {
        EspacioTrabajo espacio;
        BaseDatos datos = espacio.openDatabase(nuevos + QStringLiteral("RUK16.MDB"), false, false,
                                               ConectarConClave());
        // Replacing RentasI184 with a one-column table means the field D1_211 can only appear if
        // the change brings the tables up to date.
        datos.execute(QStringLiteral("DROP TABLE [RentasI184]"));
        datos.execute(QStringLiteral("CREATE TABLE [RentasI184] (Codigo TEXT(9))"));
        datos.close();
    }
    Dialogos::Guion guion;
    // When the CambiarDir window opens, the callback puts the new directory into Cmp(0) and clicks
    // accept, without user input.
    AlAbrirse<CambiarDir> cambiar([&](CambiarDir& ventana) {
        ventana.Cmp(0)->setText(nuevos);
        ventana.CmAceptar()->click();
    });
    EXPECT_TRUE(CambiarDirectorioDatos());
    EXPECT_TRUE(guion.agotado());
    // All three must be open after the change, and DbDatos must point to the new directory's
    // RUK16.MDB.
    ASSERT_TRUE(DbGeneral.isOpen() && DbDatos.isOpen() && RsContribuyentes.isOpen());
    EXPECT_EQ(DbDatos.name(), nuevos + QStringLiteral("RUK16.MDB"));
    EXPECT_TRUE(ExisteCampo(DbDatos.tableDefs().item(QStringLiteral("RentasI184")),
                            QStringLiteral("D1_211")));
}
