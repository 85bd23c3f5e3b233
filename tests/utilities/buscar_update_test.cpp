#include "utilities/buscar_update.h"

#include "apoyo/apoyo.h"
#include "apoyo/disco_pequeno.h"
#include "apoyo/marcas_ajenas.h"
#include "core/arranque.h"
#include "core/globales.h"
#include "paquete_prueba.h"
#include "platform/ini/ini.h"
#include "platform/sistema/bloqueo_fichero.h"
#include "platform/sistema/instalacion_pendiente.h"
#include "platform/ui/dialogos_guion.h"
#include "utilities/instalar_actualizacion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

using Dialogos::Guion;
using Dialogos::Respuesta;

namespace {

const QString kInstalada = QStringLiteral(
    "Se ha instalado la versión 1.05 del programa.\r\n\r\nEl programa se cerrará y se iniciará de "
    "nuevo.");

// The manual updater over a program directory of version 1.04, with the 1.05 package beside it.
class VentanaBuscarUpdate : public ::testing::Test {
public:
    VentanaBuscarUpdate() {
        FijarIdentificadores();
        PathAplicacion = programa();
        EscribirPrograma(programa(), ProgramaInstalado());
        EscribirPaquete(paquete(), "# RUK 2016 1.05", PaqueteNuevo());
        ValorBrw.clear();
        Actualizacion::RecordarProgramaInstalado(QString());
    }
    ~VentanaBuscarUpdate() override {
        PathAplicacion.clear();
        ValorBrw.clear();
        Actualizacion::RecordarProgramaInstalado(QString());
    }

    QString programa() const { return dir_.ruta(QStringLiteral("prog/")); }
    // One level down, so that a name climbing out of the package does not land where one climbing
    // out of the program directory would.
    QString paquete() const { return dir_.ruta(QStringLiteral("paquetes/1.05/")); }
    static QString UltimoPaquete() {
        return LeerIni(QStringLiteral("VUB.INI"), QStringLiteral("General"),
                       QStringLiteral("PathActualizacionRUK"));
    }

    // Types the folder and presses "&Aceptar".
    static void Aceptar(BuscarUpdate& ventana, const QString& carpeta) {
        Teclear(ventana.Cmp(0), carpeta);
        ventana.CmAceptar()->click();
    }

    DirectorioPrueba dir_;
    Guion guion_;
};

} // namespace

// The package goes in and the window closes, leaving the program to start at exit; then the
// window offers the kept version and puts it back.
TEST_F(VentanaBuscarUpdate, InstalaYVuelveALaVersionAnterior) {
    GrabarIni(QStringLiteral("VUB.INI"), QStringLiteral("General"),
              QStringLiteral("PathActualizacionRUK"), dir_.ruta(QStringLiteral("Otra Carpeta/")));
    {
        BuscarUpdate ventana;
        ventana.show();
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Actualizador de Versiones - Manual"));
        EXPECT_EQ(ventana.Cmp(0)->text(), dir_.ruta(QStringLiteral("Otra Carpeta/")));
        EXPECT_FALSE(ventana.CmAnterior()->isVisible());

        // Ctrl+B in the box opens the folder chooser at the box's folder.
        guion_.responderTexto(paquete());
        ventana.Cmp(0)->setFocus();
        QTest::keyClick(ventana.Cmp(0), Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(ventana.Cmp(0)->text(), paquete());
        ASSERT_EQ(guion_.mostrados().size(), 1);
        EXPECT_EQ(guion_.mostrados().at(0).tipo, Guion::Tipo::Directorio);
        EXPECT_EQ(guion_.mostrados().at(0).texto, dir_.ruta(QStringLiteral("Otra Carpeta/")));

        ventana.CmAceptar()->click();
        EXPECT_EQ(guion_.textos().mid(1), QStringList{kInstalada});
        EXPECT_EQ(guion_.mostrados().last().titulo, QStringLiteral("Información"));
        EXPECT_FALSE(ventana.isVisible());
        EXPECT_EQ(ventana.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(guion_.agotado());
    const QString ruk = programa() + QStringLiteral("Ruk2016");
    EXPECT_EQ(ValorBrw.toString(), ruk);
    EXPECT_EQ(LeerBytes(ruk), ProgramaVersion("1.05"));
    EXPECT_EQ(UltimoPaquete(), paquete());
    EXPECT_TRUE(Actualizacion::ProgramaVerificado(ruk));
    EXPECT_FALSE(Actualizacion::ProgramaVerificado(programa() + QStringLiteral("Vub2016")));

    ValorBrw.clear();
    BuscarUpdate ventana;
    ventana.show();
    ASSERT_TRUE(ventana.CmAnterior()->isVisible());
    EXPECT_EQ(ventana.CmAnterior()->text(), QStringLiteral("&Volver a la versión 1.04"));
    // "No" changes nothing.
    guion_.responder(Respuesta::No,
                     QStringLiteral("¿Desea volver a la versión 1.04 del programa?"));
    ventana.CmAnterior()->click();
    EXPECT_EQ(LeerBytes(ruk), ProgramaVersion("1.05"));
    EXPECT_TRUE(ventana.isVisible());
    guion_.responder(Respuesta::Si,
                     QStringLiteral("¿Desea volver a la versión 1.04 del programa?"));
    ventana.CmAnterior()->click();
    EXPECT_TRUE(guion_.agotado());
    const auto& pregunta = guion_.mostrados().at(guion_.mostrados().size() - 2);
    EXPECT_EQ(pregunta.texto, QStringLiteral("¿Desea volver a la versión 1.04 del programa?"));
    EXPECT_EQ(pregunta.titulo, QStringLiteral("Información"));
    EXPECT_EQ(pregunta.estilo,
              Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta + Dialogos::Defecto::Segundo);
    EXPECT_EQ(guion_.textos().last(),
              QStringLiteral("Se ha vuelto a la versión 1.04 del programa.\r\n\r\nEl programa se "
                             "cerrará y se iniciará de nuevo."));
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(ValorBrw.toString(), ruk);
    EXPECT_EQ(LeerBytes(ruk), ProgramaVersion("1.04"));
    EXPECT_EQ(LeerBytes(programa() + QStringLiteral("2016/_LEGAL16.MDB")), QByteArray(300000, 'L'));
    EXPECT_TRUE(Actualizacion::ProgramaVerificado(ruk));
    // A program changed after it was checked is not started.
    EscribirFicheroDePrueba(ruk, ProgramaVersion("9.99"), true);
    EXPECT_FALSE(Actualizacion::ProgramaVerificado(ruk));
}

// A package that is not whole, not this program's later version, or reaches outside its folder
// is refused with the file named; the program directory is left as it was and the window open.
TEST_F(VentanaBuscarUpdate, PaqueteRechazadoNoEscribeNada) {
    struct Caso {
        const char* nombre;
        std::function<QString(const VentanaBuscarUpdate&)> preparar; // the folder to type
        QString mensaje;
    };
    const auto paqueteCon = [](std::function<void(const QString&)> estropear) {
        return [estropear](const VentanaBuscarUpdate& p) {
            estropear(p.paquete());
            return p.paquete();
        };
    };
    const auto cabecera = [](const char* primera) {
        return [primera](const VentanaBuscarUpdate& p) {
            EscribirPaquete(p.paquete(), primera, PaqueteNuevo());
            return p.paquete();
        };
    };
    const Caso casos[] = {
        {"vacío", [](const VentanaBuscarUpdate&) { return QString(); },
         QStringLiteral("Se ha de informar la carpeta con la actualización.")},
        {"no existe",
         [](const VentanaBuscarUpdate& p) { return p.dir_.ruta(QStringLiteral("no hay/")); },
         QStringLiteral("No existe la carpeta con la actualización.")},
        {"sin listado",
         paqueteCon([](const QString& c) { QFile::remove(c + QStringLiteral("SHA256SUMS")); }),
         QStringLiteral("La carpeta no contiene una actualización del programa: falta el fichero "
                        "SHA256SUMS.")},
        {"suma incorrecta", paqueteCon([](const QString& c) {
             EscribirFicheroDePrueba(c + QStringLiteral("2016/RUK16.INI"), "[General]\r\n", false);
         }),
         QStringLiteral("El fichero 2016/RUK16.INI de la actualización está dañado o incompleto: "
                        "su contenido no coincide con SHA256SUMS.")},
        {"copia parcial", paqueteCon([](const QString& c) {
             QFile::resize(c + QStringLiteral("2016/_LEGAL16.MDB"), 150000);
         }),
         QStringLiteral("El fichero 2016/_LEGAL16.MDB de la actualización está dañado o "
                        "incompleto: su contenido no coincide con SHA256SUMS.")},
        {"falta un fichero",
         paqueteCon([](const QString& c) { QFile::remove(c + QStringLiteral("2016/NUEVO.TAB")); }),
         QStringLiteral("No existe el fichero 2016/NUEVO.TAB de la actualización.")},
        {"subida con ..",
         [](const VentanaBuscarUpdate& p) {
             QList<FicheroDePrueba> ficheros = PaqueteNuevo();
             ficheros.append({QStringLiteral("../fuera"), "fuera"});
             EscribirPaquete(p.paquete(), "# RUK 2016 1.05", ficheros);
             return p.paquete();
         },
         QStringLiteral("El fichero ../fuera de la actualización no es válido: su nombre ha de ser "
                        "una ruta relativa dentro de la carpeta de la actualización.")},
        {"nombre de la marca",
         [](const VentanaBuscarUpdate& p) {
             QList<FicheroDePrueba> ficheros = PaqueteNuevo();
             ficheros.append({QStringLiteral("instalacion-pendiente"), "version 1.05\n"});
             EscribirPaquete(p.paquete(), "# RUK 2016 1.05", ficheros);
             return p.paquete();
         },
         QStringLiteral("El fichero instalacion-pendiente de la actualización no es válido: la "
                        "instalación usa ese nombre para sus propios ficheros de trabajo y lo "
                        "borraría al terminar.")},
        {"enlace", paqueteCon([](const QString& c) {
             // The link leads to a file with the listed bytes: still refused.
             QFile::rename(c + QStringLiteral("2016/NUEVO.TAB"), c + QStringLiteral("../nuevo"));
             QFile::link(c + QStringLiteral("../nuevo"), c + QStringLiteral("2016/NUEVO.TAB"));
         }),
         QStringLiteral(
             "El fichero 2016/NUEVO.TAB de la actualización es un enlace: no se instala.")},
        {"carpeta enlazada", paqueteCon([](const QString& c) {
             QDir().rename(c + QStringLiteral("2016"), c + QStringLiteral("../otra"));
             QFile::link(c + QStringLiteral("../otra"), c + QStringLiteral("2016"));
         }),
         QStringLiteral(
             "El fichero 2016/RUK16.INI de la actualización es un enlace: no se instala.")},
        {"versión anterior", cabecera("# RUK 2016 1.03"),
         QStringLiteral(
             "La versión 1.03 de la actualización no es posterior a la instalada (1.04).")},
        {"misma versión", cabecera("# RUK 2016 1.04"),
         QStringLiteral(
             "La versión 1.04 de la actualización no es posterior a la instalada (1.04).")},
        {"otro ejercicio", cabecera("# RUK 2017 1.05"),
         QStringLiteral("La actualización es del ejercicio 2017 y este programa es del ejercicio "
                        "2016.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(dir_.ruta(QStringLiteral("paquetes"))).removeRecursively();
        EscribirPaquete(paquete(), "# RUK 2016 1.05", PaqueteNuevo());
        const QString carpeta = c.preparar(*this);
        const auto antes = ContenidoCarpeta(programa());

        Guion guion;
        BuscarUpdate ventana;
        ventana.show();
        Aceptar(ventana, carpeta);
        EXPECT_EQ(guion.textos(), QStringList{c.mensaje});
        ASSERT_EQ(guion.mostrados().size(), 1);
        EXPECT_EQ(guion.mostrados().at(0).titulo, QStringLiteral("Información"));
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_TRUE(ValorBrw.toString().isEmpty());
        EXPECT_TRUE(UltimoPaquete().isEmpty());
        EXPECT_EQ(ContenidoCarpeta(programa()), antes);
        EXPECT_FALSE(QFileInfo::exists(dir_.ruta(QStringLiteral("fuera"))));
    }
}

// Opened over an update stopped half-way (the new program in place, the other files not yet),
// the window finishes it, says so and how to go back, and closes to start the new program.
TEST_F(VentanaBuscarUpdate, TerminaUnaActualizacionAMedias) {
    struct Parada {};
    const Actualizacion::Verificacion nuevo = Actualizacion::LeerPaquete(
        paquete(), Actualizacion::ProgramaPropio(), Actualizacion::Sentido::Posterior);
    ASSERT_EQ(nuevo.fallo, QString());
    try {
        Actualizacion::Instalar(programa(), nuevo, Actualizacion::ProgramaPropio(),
                                [](const QString& paso) {
                                    if (paso == QStringLiteral("colocado Ruk2016")) throw Parada{};
                                });
    } catch (const Parada&) {
    }
    const QString ruk = programa() + QStringLiteral("Ruk2016");
    ASSERT_EQ(LeerBytes(ruk), ProgramaVersion("1.05"));
    ASSERT_EQ(LeerBytes(programa() + QStringLiteral("2016/RUK16.INI")),
              ProgramaInstalado().at(2).bytes);

    BuscarUpdate ventana;
    ventana.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(guion_.textos(),
              QStringList{QStringLiteral(
                  "La instalación de la versión 1.05 del programa quedó a medias y se ha "
                  "terminado ahora.\r\n\r\nPara volver a la versión 1.04, elija \"Actualizador "
                  "de Versiones\" en el menú Utilidades y pulse \"Volver a la versión 1.04\"."
                  "\r\n\r\nEl programa se cerrará y se iniciará de nuevo.")});
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(ValorBrw.toString(), ruk);
    EXPECT_TRUE(Actualizacion::ProgramaVerificado(ruk));
    for (const FicheroDePrueba& f : PaqueteNuevo())
        EXPECT_EQ(LeerBytes(programa() + f.nombre), f.bytes) << f.nombre.toStdString();
    for (const QString& nombre : ContenidoCarpeta(programa()).keys())
        EXPECT_FALSE(nombre.endsWith(QStringLiteral(".actualizacion")) ||
                     nombre.endsWith(QStringLiteral(".respaldo")) ||
                     nombre == QStringLiteral("instalacion-pendiente"))
            << nombre.toStdString();
}

namespace {

using VentanaBuscarUpdateAparte = VentanaBuscarUpdate;

} // namespace

// The child: the window opened over each mark that is no file of its own. Skipped unless run as
// the child.
TEST_F(VentanaBuscarUpdateAparte, MarcaQueNoEsUnFichero) {
    if (!qEnvironmentVariableIsSet(kPruebaAparte)) GTEST_SKIP() << "solo como proceso hijo";
    const auto antes = ContenidoCarpeta(programa());
    QStringList avisos;
    for (const MarcaAjena& m : kMarcasAjenas) {
        SCOPED_TRACE(m.nombre);
        QFile::remove(programa() + Instalacion::kMarca);
        QFile::remove(dir_.ruta(QStringLiteral("tuberia")));
        ASSERT_TRUE(m.poner(programa() + Instalacion::kMarca));
        const auto conMarca = ContenidoCarpeta(programa());
        BuscarUpdate ventana;
        ventana.show();
        QCoreApplication::processEvents();
        avisos.append(AvisoMarcaDanada(m.porque));
        EXPECT_EQ(guion_.textos(), avisos);
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_EQ(ContenidoCarpeta(programa()), conMarca);
    }
    QFile::remove(programa() + Instalacion::kMarca);
    EXPECT_EQ(ContenidoCarpeta(programa()), antes);
}

// Opened over a mark that is no file of its own (a pipe, a link to one, a link to an endless
// device), the window neither waits on it nor reads it without end: it names the mark as damaged,
// with what to do, installs nothing over it, and stays open. Each opening runs apart, so that one
// that waits for ever fails the test instead of stopping the run.
TEST_F(VentanaBuscarUpdate, MarcaQueNoEsUnFichero) {
    EXPECT_TRUE(PasaAparte(QStringLiteral("VentanaBuscarUpdateAparte.MarcaQueNoEsUnFichero")));
}

// While another program is changing the program directory, the window says so when it opens and
// installs nothing: the user is told to wait, and the window stays open to try again.
TEST_F(VentanaBuscarUpdate, OtroProgramaInstalando) {
    const auto antes = ContenidoCarpeta(programa());
    BloqueoFichero otro;
    ASSERT_TRUE(otro.tomar(programa(), true));
    const QString ocupado =
        QStringLiteral("Otro programa de VUB está instalando una actualización en el directorio "
                       "del programa: espere un momento a que termine.");
    BuscarUpdate ventana;
    ventana.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(guion_.textos(), QStringList{ocupado});
    Aceptar(ventana, paquete());
    EXPECT_EQ(guion_.textos(), (QStringList{ocupado, ocupado}));
    for (const auto& mostrado : guion_.mostrados())
        EXPECT_EQ(mostrado.titulo, QStringLiteral("Información"));
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_TRUE(ValorBrw.toString().isEmpty());
    EXPECT_TRUE(UltimoPaquete().isEmpty());
    EXPECT_EQ(ContenidoCarpeta(programa()), antes);
}

// A program directory the user may not write to: nothing is written and the user is told who
// installs updates.
TEST_F(VentanaBuscarUpdate, DirectorioSinPermiso) {
    DiscoPequeno disco(2048);
    if (disco.montado()) {
        PathAplicacion = disco.ruta(QStringLiteral("prog/"));
        EscribirPrograma(PathAplicacion, ProgramaInstalado());
        // The mode bits stop no administrator: the disk itself is made read-only.
        ASSERT_EQ(::mount("tmpfs", QFile::encodeName(disco.ruta()).constData(), "tmpfs",
                          MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr),
                  0);
    } else {
        if (::geteuid() == 0) GTEST_SKIP() << disco.fallo().toStdString();
        QFile::setPermissions(programa(), QFile::ReadOwner | QFile::ExeOwner);
        QFile::setPermissions(programa() + QStringLiteral("2016"),
                              QFile::ReadOwner | QFile::ExeOwner);
    }
    const auto antes = ContenidoCarpeta(PathAplicacion);
    BuscarUpdate ventana;
    ventana.show();
    Aceptar(ventana, paquete());
    EXPECT_EQ(guion_.textos(),
              QStringList{QStringLiteral("La actualización la debe instalar el administrador del "
                                         "equipo.")});
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_TRUE(ValorBrw.toString().isEmpty());
    EXPECT_EQ(ContenidoCarpeta(PathAplicacion), antes);
    QFile::setPermissions(programa(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(programa() + QStringLiteral("2016"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
