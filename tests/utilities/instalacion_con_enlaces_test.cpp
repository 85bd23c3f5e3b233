#include "utilities/instalar_actualizacion.h"

#include "apoyo/apoyo.h"
#include "paquete_prueba.h"
#include "platform/sistema/instalacion_pendiente.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

using namespace Actualizacion;

namespace {

using DesenlaceEnlaces = Instalacion::Final::Desenlace;

const Programa kPropia104{QStringLiteral("RUK"), 2016, QStringLiteral("1.04")};

const QString kAvisoDeshecha = QStringLiteral(
    "La instalación de la versión 1.05 del programa quedó a medias y se ha deshecho: el programa "
    "está como antes de instalarla.");

const QString kAvisoRukPerdido = QStringLiteral(
    "La instalación de la versión 1.05 del programa quedó a medias y no se ha podido deshacer. "
    "Falta el fichero Ruk2016 que había antes de instalarla: no están ni su copia "
    "Ruk2016.respaldo ni la de anterior-1.04/Ruk2016.\r\n\r\nEl directorio del programa tiene "
    "ficheros de las dos versiones. Vuelva a poner cada fichero que falta, tal como estaba antes "
    "de la instalación (de una copia de seguridad), y vuelva a iniciar el programa para terminar "
    "de deshacerla.");

// Whether the name stands for a file of its own, neither a link nor a pipe that a reading would
// wait on.
bool EsFichero(const QString& ruta) {
    struct stat datos {};
    return ::lstat(QFile::encodeName(ruta).constData(), &datos) == 0 && S_ISREG(datos.st_mode);
}

QString MotivoCarpetaEnlazada(const char* carpeta) {
    return QStringLiteral("La carpeta %1 del directorio del programa es un enlace a otra carpeta, "
                          "y la instalación no cambia nada fuera del directorio del programa.")
        .arg(QLatin1String(carpeta));
}

// A program directory of version 1.04, the package of 1.05 beside it, and a folder outside the
// program directory that a link put in the program directory leads to.
class InstalacionConEnlaces : public ::testing::Test {
protected:
    InstalacionConEnlaces() {
        EscribirPrograma(programa(), ProgramaInstalado());
        EscribirPaquete(paquete(), "# RUK 2016 1.05", PaqueteNuevo());
    }

    QString programa() const { return dir_.ruta(QStringLiteral("prog/")); }
    QString paquete() const { return dir_.ruta(QStringLiteral("paquete/")); }
    QString fuera() const { return dir_.ruta(QStringLiteral("fuera")); }

    Verificacion Leido() const { return LeerPaquete(paquete(), kPropia104, Sentido::Posterior); }

    // A fresh 1.04 program directory, after antes, and the package's install into it stopped
    // right after the step given.
    void Detener(const QString& paso, const std::function<void()>& antes = {}) const {
        struct Parada {};
        QDir(programa()).removeRecursively();
        EscribirPrograma(programa(), ProgramaInstalado());
        if (antes) antes();
        try {
            Instalar(programa(), Leido(), kPropia104, [&](const QString& visto) {
                if (visto == paso) throw Parada{};
            });
        } catch (const Parada&) {
        }
    }

    // The stopped install going back from now on.
    void Deshaciendo() const {
        const QString marca = programa() + Instalacion::kMarca;
        EscribirFicheroDePrueba(
            marca, LeerBytes(marca).replace("estado colocando", "estado deshaciendo"), false);
    }

    // The folder of the program directory moved out of it, with the files given added where it
    // went, and a link to it in its place.
    void Enlazar(const QString& carpeta, const QList<FicheroDePrueba>& ajenos = {}) const {
        QDir(fuera()).removeRecursively();
        ASSERT_TRUE(QDir().rename(programa() + carpeta, fuera()));
        EscribirPrograma(fuera() + u'/', ajenos);
        ASSERT_TRUE(QFile::link(fuera(), programa() + carpeta));
    }

    DirectorioPrueba dir_;
};

} // namespace

// An install going back whose kept version's folder was replaced by a link to another folder, that
// holds files named as the kept copies, their listing and the temporaries of their writers: the
// undo takes nothing away there, and of the link, only the link when the install had made the
// folder.
TEST_F(InstalacionConEnlaces, DeshacerNoQuitaNadaDondeLlevaUnEnlace) {
    const QList<FicheroDePrueba> ajenos = {
        {QStringLiteral("Ruk2016.Ab12Cd"), "del usuario"},
        {QStringLiteral("SHA256SUMS.x1Y2z3"), "del usuario"},
        {QStringLiteral("2016/RUK16.INI.Zz99Aa"), "del usuario"},
        {QStringLiteral("2016/RUK16.INI.respaldo"), "del usuario"},
    };
    struct Caso {
        const char* nombre;
        const char* paso;
        bool deshaciendo;
        bool carpetaDeAntes; // the kept version's folder was there before the install
    };
    const Caso casos[] = {
        {"preparando", "preparado Ruk2016", false, false},
        {"deshaciendo", "colocado 2016/RUK16.INI", true, false},
        {"preparando, la carpeta de antes", "preparado Ruk2016", false, true},
        {"deshaciendo, la carpeta de antes", "colocado 2016/RUK16.INI", true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString anterior = programa() + QStringLiteral("anterior-1.04");
        QMap<QString, QPair<QByteArray, uint>> antiguo;
        Detener(QString::fromLatin1(c.paso), [&] {
            if (c.carpetaDeAntes) QDir().mkpath(anterior);
            antiguo = ContenidoCarpeta(programa());
        });
        if (c.deshaciendo) Deshaciendo();
        Enlazar(QStringLiteral("anterior-1.04"), ajenos);
        const auto ajeno = ContenidoCarpeta(fuera() + u'/');
        ASSERT_TRUE(ajeno.contains(QStringLiteral("Ruk2016")));

        const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
        EXPECT_EQ(r.final.desenlace, DesenlaceEnlaces::Deshecha);
        EXPECT_EQ(r.aviso, kAvisoDeshecha);
        EXPECT_EQ(ContenidoCarpeta(fuera() + u'/'), ajeno);
        auto esperado = antiguo;
        for (const QString& nombre : antiguo.keys())
            if (nombre.startsWith(QStringLiteral("anterior-1.04"))) esperado.remove(nombre);
        if (c.carpetaDeAntes)
            esperado.insert(QStringLiteral("anterior-1.04"),
                            {"-> " + QFile::encodeName(fuera()), 0777u});
        EXPECT_EQ(ContenidoCarpeta(programa()), esperado);
    }
}

// A kept old file that is no file of its own (a link, a pipe, an empty folder) is no kept file: it
// never takes the program's name. It is taken away itself, the program is put back from the kept
// version's folder, or named as lost, and what the link leads to is left as it was.
TEST_F(InstalacionConEnlaces, RespaldoQueNoEsUnFicheroNoSeColoca) {
    const QString ruk = programa() + QStringLiteral("Ruk2016");
    const QString respaldo = ruk + Instalacion::kSufijoRespaldo;
    struct Caso {
        const char* nombre;
        std::function<void()> poner;
    };
    const Caso casos[] = {
        {"un enlace", [&] { ASSERT_TRUE(QFile::link(fuera(), respaldo)); }},
        {"una tubería",
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(respaldo).constData(), 0755), 0); }},
        {"una carpeta vacía", [&] { ASSERT_TRUE(QDir().mkdir(respaldo)); }},
    };
    for (const Caso& c : casos) {
        for (const bool copia : {true, false}) { // the kept version's copy of Ruk2016 is there
            SCOPED_TRACE(std::string(c.nombre) + (copia ? ", con copia" : ", sin copia"));
            const auto antiguo = ContenidoCarpeta(programa());
            Detener(QStringLiteral("colocado Ruk2016"));
            Deshaciendo();
            if (!copia) QFile::remove(programa() + QStringLiteral("anterior-1.04/Ruk2016"));
            QFile::remove(respaldo);
            QFile::remove(fuera());
            EscribirFicheroDePrueba(fuera(), ProgramaVersion("1.04"), true);
            c.poner();
            if (HasFatalFailure()) return;

            const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
            EXPECT_EQ(LeerBytes(fuera()), ProgramaVersion("1.04"));
            ASSERT_TRUE(EsFichero(ruk));
            if (copia) {
                EXPECT_EQ(r.final.desenlace, DesenlaceEnlaces::Deshecha);
                EXPECT_EQ(r.aviso, kAvisoDeshecha);
                EXPECT_EQ(ContenidoCarpeta(programa()), antiguo);
            } else {
                EXPECT_EQ(r.final.desenlace, DesenlaceEnlaces::AMedias);
                EXPECT_EQ(r.aviso, kAvisoRukPerdido);
                EXPECT_EQ(LeerBytes(ruk), ProgramaVersion("1.05"));
                EXPECT_FALSE(QFileInfo::exists(respaldo) || QFileInfo(respaldo).isSymLink());
            }
            QDir(programa()).removeRecursively();
            EscribirPrograma(programa(), ProgramaInstalado());
        }
    }
}

// A folder that holds something in the name of the kept old file is the user's: it is left as it
// is and named, with what to do, and never taken for the kept file; once it is gone, the next
// start puts the program back from the kept version's folder.
TEST_F(InstalacionConEnlaces, RespaldoQueEsUnaCarpetaSeNombra) {
    const auto antiguo = ContenidoCarpeta(programa());
    const QString ruk = programa() + QStringLiteral("Ruk2016");
    const QString respaldo = ruk + Instalacion::kSufijoRespaldo;
    Detener(QStringLiteral("colocado Ruk2016"));
    Deshaciendo();
    QFile::remove(respaldo);
    EscribirFicheroDePrueba(respaldo + QStringLiteral("/del usuario"), "del usuario", false);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
        EXPECT_EQ(r.final.desenlace, DesenlaceEnlaces::AMedias);
        EXPECT_EQ(r.aviso,
                  QStringLiteral(
                      "La instalación de la versión 1.05 del programa quedó a medias y no se ha "
                      "podido terminar ni deshacer: el fichero Ruk2016 no se ha podido cambiar. En "
                      "el directorio del programa, Ruk2016.respaldo no es la copia del fichero que "
                      "guardó la instalación, sino una carpeta u otra cosa que no es un fichero."
                      "\r\n\r\nCambie el nombre de Ruk2016.respaldo o quítelo del directorio del "
                      "programa, y vuelva a iniciar el programa."));
        ASSERT_TRUE(EsFichero(ruk));
        EXPECT_EQ(LeerBytes(ruk), ProgramaVersion("1.05"));
        EXPECT_EQ(LeerBytes(respaldo + QStringLiteral("/del usuario")), "del usuario");
        EXPECT_TRUE(QFileInfo::exists(programa() + Instalacion::kMarca));
    }
    ASSERT_TRUE(QDir().rename(respaldo, fuera()));
    const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
    EXPECT_EQ(r.final.desenlace, DesenlaceEnlaces::Deshecha);
    EXPECT_EQ(r.aviso, kAvisoDeshecha);
    EXPECT_EQ(ContenidoCarpeta(programa()), antiguo);
}

// An install whose finishing turns back, on a new file changed or gone before it is put in place,
// and whose way back meets a folder holding something in the name of a kept old file: the user is
// told of the folder, with what to do, and it is left as it is; once it is gone, the next start
// puts the old version back.
TEST_F(InstalacionConEnlaces, TerminarQueSeDeshaceNombraLaCarpetaDelRespaldo) {
    const QString respaldo = programa() + QStringLiteral("Ruk2016") + Instalacion::kSufijoRespaldo;
    const QString ini =
        programa() + QStringLiteral("2016/RUK16.INI") + Instalacion::kSufijoPreparado;
    const QString delUsuario = respaldo + QStringLiteral("/del usuario");
    struct Caso {
        const char* nombre;
        std::function<void()> estropear;
    };
    const Caso casos[] = {
        {"cambiado", [&] { EscribirFicheroDePrueba(ini, "[General]\r\nVersion=9.99\r\n", false); }},
        {"desaparecido", [&] { QFile::remove(ini); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(programa()).removeRecursively();
        EscribirPrograma(programa(), ProgramaInstalado());
        const auto antiguo = ContenidoCarpeta(programa());
        const QString aviso =
            Instalar(programa(), Leido(), kPropia104, [&](const QString& paso) {
                if (paso != QStringLiteral("colocado Ruk2016")) return;
                QFile::remove(respaldo);
                EscribirFicheroDePrueba(delUsuario, "del usuario", false);
                c.estropear();
            });
        EXPECT_EQ(aviso,
                  QStringLiteral(
                      "La instalación de la versión 1.05 del programa quedó a medias y no se ha "
                      "podido terminar ni deshacer: el fichero Ruk2016 no se ha podido cambiar. En "
                      "el directorio del programa, Ruk2016.respaldo no es la copia del fichero que "
                      "guardó la instalación, sino una carpeta u otra cosa que no es un fichero."
                      "\r\n\r\nCambie el nombre de Ruk2016.respaldo o quítelo del directorio del "
                      "programa, y vuelva a iniciar el programa."));
        EXPECT_EQ(LeerBytes(delUsuario), "del usuario");
        EXPECT_TRUE(QFileInfo::exists(programa() + Instalacion::kMarca));

        ASSERT_TRUE(QDir(respaldo).removeRecursively());
        const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
        EXPECT_EQ(r.final.desenlace, DesenlaceEnlaces::Deshecha);
        EXPECT_EQ(r.aviso, kAvisoDeshecha);
        EXPECT_EQ(ContenidoCarpeta(programa()), antiguo);
    }
}

// A folder of the program files that is missing, or no folder, stops an install stopped half-way
// before anything is put back in it: the folder is named, with what to do (another install would
// stop on it the same way), and once it is back the next start ends the work.
TEST_F(InstalacionConEnlaces, CarpetaQueFaltaONoEsCarpetaSeNombra) {
    const auto antiguo = ContenidoCarpeta(programa());
    const QString anyo = programa() + QStringLiteral("2016");
    struct Caso {
        const char* nombre;
        bool fichero; // a file stands in its name
        const char* motivo;
        const char* queHacer;
    };
    const Caso casos[] = {
        {"un fichero en su lugar", true,
         "En el directorio del programa, 2016 no es una carpeta.",
         "Vuelva a poner la carpeta 2016 en el directorio del programa, en lugar de lo que tiene "
         "ese nombre, y vuelva a iniciar el programa."},
        {"falta", false, "Falta la carpeta 2016 del directorio del programa.",
         "Vuelva a poner la carpeta 2016 en el directorio del programa, tal como estaba antes de "
         "la instalación (de una copia de seguridad), y vuelva a iniciar el programa."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(fuera()).removeRecursively();
        Detener(QStringLiteral("marca colocando"));
        ASSERT_TRUE(QDir().rename(anyo, fuera()));
        if (c.fichero) EscribirFicheroDePrueba(anyo, "del usuario", false);
        const auto ajeno = ContenidoCarpeta(fuera() + u'/');
        for (int vez = 0; vez < 2; ++vez) {
            const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
            EXPECT_EQ(r.final.desenlace, DesenlaceEnlaces::AMedias);
            EXPECT_EQ(r.final.carpeta, QStringLiteral("2016"));
            EXPECT_EQ(r.aviso,
                      QStringLiteral("La instalación de la versión 1.05 del programa quedó a "
                                     "medias y no se ha podido terminar ni deshacer: el fichero "
                                     "2016/_LEGAL16.MDB no se ha podido cambiar. %1\r\n\r\n%2")
                          .arg(QString::fromUtf8(c.motivo), QString::fromUtf8(c.queHacer)));
            EXPECT_EQ(ContenidoCarpeta(fuera() + u'/'), ajeno);
        }
        if (c.fichero) {
            EXPECT_EQ(LeerBytes(anyo), "del usuario");
        }
        QFile::remove(anyo);
        ASSERT_TRUE(QDir().rename(fuera(), anyo));
        EXPECT_EQ(Instalacion::Recuperar(programa()).aviso, kAvisoDeshecha);
        EXPECT_EQ(ContenidoCarpeta(programa()), antiguo);
    }
}

using InstalacionConEnlacesAparte = InstalacionConEnlaces;

// The child: the package installed over a program directory whose Ruk2016 is a pipe. Skipped
// unless run apart.
TEST_F(InstalacionConEnlacesAparte, ProgramaQueEsUnaTuberia) {
    if (!qEnvironmentVariableIsSet(kPruebaAparte)) GTEST_SKIP() << "solo como proceso hijo";
    const QString ruk = programa() + QStringLiteral("Ruk2016");
    ASSERT_TRUE(QFile::remove(ruk));
    ASSERT_EQ(::mkfifo(QFile::encodeName(ruk).constData(), 0755), 0);
    const auto antes = ContenidoCarpeta(programa());
    EXPECT_EQ(Instalar(programa(), Leido(), kPropia104),
              QStringLiteral("No se puede instalar el fichero Ruk2016: en el directorio del "
                             "programa hay algo con ese nombre que no es un fichero."));
    EXPECT_EQ(ContenidoCarpeta(programa()), antes);
}

// A program file that is a pipe is never read as the file it replaces, to keep it: the install
// names it and writes nothing. Run apart, so that an install that waits on it for ever fails the
// test instead of stopping the run.
TEST_F(InstalacionConEnlaces, ProgramaQueEsUnaTuberiaSeNombra) {
    EXPECT_TRUE(PasaAparte(QStringLiteral("InstalacionConEnlacesAparte.ProgramaQueEsUnaTuberia")));
}

// A folder of the program directory that is a link to another one is never written through: an
// install into it is refused before anything is written, and an install stopped half-way stops
// there, telling which folder, until the folder is back; a folder the install made and that a
// link replaced goes as a link.
TEST_F(InstalacionConEnlaces, CarpetaEnlazadaNoSeEscribe) {
    const auto antiguo = ContenidoCarpeta(programa());
    const QString enlazadaAlInstalar = QStringLiteral(
        "No se puede instalar la actualización: la carpeta %1 del directorio del programa es un "
        "enlace a otra carpeta, y la instalación no cambia nada fuera del directorio del "
        "programa.");
    const QString aMedias =
        QStringLiteral("La instalación de la versión 1.05 del programa quedó a medias y no se ha "
                       "podido terminar ni deshacer: el fichero 2016/NUEVO.TAB no se ha podido "
                       "cambiar. ") +
        MotivoCarpetaEnlazada("2016") +
        QStringLiteral("\r\n\r\nVuelva a poner la carpeta 2016 en el directorio del programa, en "
                       "lugar del enlace, y vuelva a iniciar el programa.");

    // Before the install: the program's folder, or that keeping the running version.
    for (const char* carpeta : {"2016", "anterior-1.04"}) {
        SCOPED_TRACE(carpeta);
        QDir(programa()).removeRecursively();
        EscribirPrograma(programa(), ProgramaInstalado());
        QDir().mkpath(programa() + QStringLiteral("anterior-1.04"));
        Enlazar(QString::fromLatin1(carpeta),
                {{QStringLiteral("RUK16.INI.actualizacion"), "del usuario"}});
        const auto programaAntes = ContenidoCarpeta(programa());
        const auto ajeno = ContenidoCarpeta(fuera() + u'/');
        EXPECT_EQ(Instalar(programa(), Leido(), kPropia104),
                  enlazadaAlInstalar.arg(QLatin1String(carpeta)));
        EXPECT_EQ(ContenidoCarpeta(programa()), programaAntes);
        EXPECT_EQ(ContenidoCarpeta(fuera() + u'/'), ajeno);
    }

    // Stopped with every new file ready: the program's folder that holds them linked away.
    QDir(fuera()).removeRecursively();
    Detener(QStringLiteral("marca colocando"));
    Enlazar(QStringLiteral("2016"));
    const auto ajeno = ContenidoCarpeta(fuera() + u'/');
    for (int vez = 0; vez < 2; ++vez) {
        const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
        EXPECT_EQ(r.final.desenlace, DesenlaceEnlaces::AMedias);
        EXPECT_EQ(r.final.enlace, QStringLiteral("2016"));
        EXPECT_EQ(r.aviso, aMedias);
        EXPECT_EQ(ContenidoCarpeta(fuera() + u'/'), ajeno);
    }
    // The folder back in its place, the next start ends the work.
    ASSERT_TRUE(QFile::remove(programa() + QStringLiteral("2016")));
    ASSERT_TRUE(QDir().rename(fuera(), programa() + QStringLiteral("2016")));
    EXPECT_EQ(Instalacion::Recuperar(programa()).aviso, kAvisoDeshecha);
    EXPECT_EQ(ContenidoCarpeta(programa()), antiguo);

    // A folder that the install made, replaced by a link.
    QList<FicheroDePrueba> ficheros = PaqueteNuevo();
    ficheros.append({QStringLiteral("ayuda/NUEVA.TXT"), "ayuda de 1.05"});
    EscribirPaquete(paquete(), "# RUK 2016 1.05", ficheros);
    Detener(QStringLiteral("marca colocando"));
    Enlazar(QStringLiteral("ayuda"));
    const auto ayuda = ContenidoCarpeta(fuera() + u'/');
    ASSERT_TRUE(ayuda.contains(QStringLiteral("NUEVA.TXT.actualizacion")));
    const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
    EXPECT_EQ(r.final.desenlace, DesenlaceEnlaces::Deshecha);
    EXPECT_EQ(r.aviso,
              kAvisoDeshecha + QStringLiteral("\r\n\r\n") + MotivoCarpetaEnlazada("ayuda"));
    EXPECT_EQ(ContenidoCarpeta(fuera() + u'/'), ayuda);
    EXPECT_EQ(ContenidoCarpeta(programa()), antiguo);
}

// Going back, a file whose kept old one is gone is told back in place by the kept version's
// listing before the mark: bytes that are neither old nor new are no old file, and the old bytes
// are, even when the package brings them unchanged under a mark that does not say so.
TEST_F(InstalacionConEnlaces, DevueltoSegunElListadoConservado) {
    struct Caso {
        const char* nombre;
        const char* fichero;
        QByteArray puesto; // what stands in its place when the install goes back
        DesenlaceEnlaces desenlace;
        const QString& aviso;
    };
    const Caso casos[] = {
        {"ni el viejo ni el nuevo", "Ruk2016", "puesto por el usuario", DesenlaceEnlaces::AMedias,
         kAvisoRukPerdido},
        {"el viejo, que el paquete trae igual", "Vub2016", "lanzador 1.04",
         DesenlaceEnlaces::Deshecha, kAvisoDeshecha},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<FicheroDePrueba> ficheros = PaqueteNuevo();
        ficheros.append(ProgramaInstalado().at(1)); // Vub2016 as it is
        EscribirPaquete(paquete(), "# RUK 2016 1.05", ficheros);
        Detener(QStringLiteral("colocado Vub2016"));
        Deshaciendo();
        // A mark written before it said which files the package leaves unchanged.
        const QString marca = programa() + Instalacion::kMarca;
        EscribirFicheroDePrueba(marca, LeerBytes(marca).replace("igual\n", ""), false);
        const QString fichero = programa() + QString::fromLatin1(c.fichero);
        QFile::remove(fichero + Instalacion::kSufijoRespaldo);
        QFile::remove(programa() + QStringLiteral("anterior-1.04/") +
                      QString::fromLatin1(c.fichero));
        EscribirFicheroDePrueba(fichero, c.puesto, true);

        const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
        EXPECT_EQ(r.final.desenlace, c.desenlace);
        EXPECT_EQ(r.aviso, c.aviso);
        EXPECT_EQ(LeerBytes(fichero), c.puesto);
    }
}

// A new file waiting beside its target that was replaced by a link is no file of the package, even
// under a mark of old without sums to check it: it never takes the program file's name, and the
// install is undone.
TEST_F(InstalacionConEnlaces, PreparadoQueEsUnEnlaceNoSeColoca) {
    const auto antiguo = ContenidoCarpeta(programa());
    Detener(QStringLiteral("marca colocando"));
    const QString marca = programa() + Instalacion::kMarca;
    QList<QByteArray> lineas = LeerBytes(marca).split('\n');
    lineas.removeIf([](const QByteArray& l) { return l.startsWith("suma "); });
    EscribirFicheroDePrueba(marca, lineas.join('\n'), false);
    const QString preparado =
        programa() + QStringLiteral("2016/RUK16.INI") + Instalacion::kSufijoPreparado;
    QFile::remove(fuera());
    ASSERT_TRUE(QFile::rename(preparado, fuera()));
    ASSERT_TRUE(QFile::link(fuera(), preparado));
    const QByteArray ajeno = LeerBytes(fuera());

    const Instalacion::Recuperacion r = Instalacion::Recuperar(programa());
    EXPECT_EQ(r.final.desenlace, DesenlaceEnlaces::Deshecha);
    EXPECT_EQ(r.aviso, kAvisoDeshecha +
                           QStringLiteral("\r\n\r\nEl fichero 2016/RUK16.INI preparado para la "
                                          "instalación había cambiado: su contenido no coincide "
                                          "con el de la actualización."));
    EXPECT_EQ(ContenidoCarpeta(programa()), antiguo);
    EXPECT_EQ(LeerBytes(fuera()), ajeno);
}
