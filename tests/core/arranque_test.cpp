#include "core/arranque.h"

#include "core/cambiar_dir.h"
#include "core/copia_seguridad.h"
#include "core/informador_errores.h"
#include "core/opciones.h"
#include "core/principal.h"
#include "apoyo/apoyo.h"
#include "apoyo/ficheros_prueba.h"
#include "apoyo/marcas_ajenas.h"
#include "instalacion_prueba.h"
#include "platform/db/errores_jet.h"
#include "platform/sistema/bloqueo_fichero.h"
#include "platform/sistema/instalacion_pendiente.h"
#include "platform/ui/dialogos_guion.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/reloj.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using Dialogos::Respuesta;

namespace {

void Arrancar(Principal& ventana) {
    ventana.show();
    QCoreApplication::processEvents();
}

void Estropear(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QByteArray(4096, 'x'));
}

// Last year's general database: the template with one taxpayer in it.
void CrearGen15(const QString& ruta, const QString& plantilla) {
    QFile::copy(plantilla, ruta);
    EspacioTrabajo espacio;
    BaseDatos db = espacio.openDatabase(ruta, false, false, ConectarConClave());
    db.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo) VALUES (?)"),
               {QStringLiteral("P1")});
    db.close();
}

} // namespace

// A whole first start with nothing recorded: the program directory asked for, the data
// directory made (in the user's documents, owner-only, nothing in the program directory) and
// seeded, the databases open and the window showing the year and version. With last year's
// general database in the data directory, the new one is its copy.
TEST(Arranque, PrimerArranque) {
    for (const bool conGen15 : {false, true}) {
        SCOPED_TRACE(conGen15 ? "con GEN15.MDB" : "sin GEN15.MDB");
        InstalacionPrueba instalacion;
        InformadorGrabador informador;
        if (conGen15) {
            QDir().mkpath(instalacion.datos());
            CrearGen15(instalacion.datos() + QStringLiteral("GEN15.MDB"),
                       instalacion.plantilla(QStringLiteral("GEN16.MDB")));
        }
        Dialogos::Guion guion;
        guion.responderTexto(instalacion.programa().chopped(1),
                             QStringLiteral("Seleccionar la Partición del Programa: Ruk2016"));
        Principal ventana;
        Arrancar(ventana);

        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(informador.llamadas.isEmpty());
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_FALSE(ventana.SalirSinPreguntar);
        EXPECT_EQ(instalacion.leerIni(QStringLiteral("PathAplicacion")), instalacion.programa());
        EXPECT_EQ(instalacion.leerIni(QStringLiteral("PathDatos")), instalacion.datos());
        EXPECT_EQ(PathDatos, instalacion.datos());
        EXPECT_EQ(FicheroIniApl, instalacion.anyo() + QStringLiteral("RUK16.INI"));
        EXPECT_TRUE(QFileInfo::exists(instalacion.datos() + QStringLiteral("RUK16.MDB")));
        const QFile::Permissions ajenos = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // Made by the start, not by the test.
        if (!conGen15) {
            const QString ruk = instalacion.dir.home() + QStringLiteral("Documents/Ruk2016");
            for (const QString& carpeta : {instalacion.datos(), ruk}) {
                SCOPED_TRACE(carpeta.toStdString());
                EXPECT_EQ(QFile::permissions(carpeta) & ajenos, QFile::Permissions());
            }
        }
        EXPECT_FALSE(QFileInfo::exists(instalacion.programa() + QStringLiteral("Datos")));
        EXPECT_TRUE(DbGeneral.isOpen() && DbDatos.isOpen() && DbLegal.isOpen() &&
                    DbTemporal.isOpen());
        EXPECT_FALSE(DbLegal.updatable());
        EXPECT_TRUE(RsContribuyentes.isOpen() && RsSocios.isOpen() && RsHistorico.isOpen());
        EXPECT_EQ(RsContribuyentes.recordCount(), conGen15 ? 1 : 0);
        EXPECT_TRUE(ventana.windowTitle().endsWith(QStringLiteral(" 2016")));
        EXPECT_EQ(ventana.LbVer()->text(), QStringLiteral("Versión 1.04"));
        EXPECT_EQ(ventana.LbPathDatos()->text(),
                  QStringLiteral("Directorio de Datos en  ") + instalacion.datos());
        EXPECT_FALSE(ventana.LbOp(111)->isEnabled()); // no RUK15.MDB
    }
}

// A chosen directory without the year folder is not recorded: the user is told and asked again;
// cancelling then ends the program without the exit question and without writing anything.
TEST(Arranque, DirectorioDeProgramaSinCarpetaDelAnyo) {
    InstalacionPrueba instalacion;
    QDir().mkpath(instalacion.dir.ruta(QStringLiteral("vacio")));
    Dialogos::Guion guion;
    guion.responderTexto(instalacion.dir.ruta(QStringLiteral("vacio/")))
        .responder(Respuesta::Aceptar,
                   QStringLiteral("En el directorio seleccionado no está instalado el programa del "
                                  "ejercicio 2016.\nSeleccione el directorio donde está instalado."),
                   {.titulo = QStringLiteral("Información")})
        .cancelar(QStringLiteral("Seleccionar la Partición del Programa: Ruk2016"));
    Principal ventana;
    Arrancar(ventana);

    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_TRUE(ventana.SalirSinPreguntar);
    EXPECT_TRUE(instalacion.leerIni(QStringLiteral("PathAplicacion")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(instalacion.datos()));
}

// An update stopped half-way in the program directory is finished at start once its new files
// were all ready, and undone before that; the user is told which, and how to go back to the
// version it kept, and the start goes on.
TEST(Arranque, ActualizacionAMediasSeTerminaODeshace) {
    using Estado = Instalacion::Marca::Estado;
    struct Caso {
        Estado estado;
        bool nuevo;
        QString aviso;
    };
    const Caso casos[] = {
        {Estado::Colocando, true,
         QStringLiteral("La instalación de la versión 1.05 del programa quedó a medias y se ha "
                        "terminado ahora.\r\n\r\nPara volver a la versión 1.04, elija "
                        "\"Actualizador de Versiones\" en el menú Utilidades y pulse \"Volver a "
                        "la versión 1.04\".")},
        {Estado::Preparando, false,
         QStringLiteral("La instalación de la versión 1.05 del programa quedó a medias y se ha "
                        "deshecho: el programa está como antes de instalarla.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nuevo ? "terminada" : "deshecha");
        InstalacionPrueba instalacion;
        instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
        const QString nuevo = instalacion.anyo() + QStringLiteral("NUEVO.TAB");
        EscribirFicheroDePrueba(nuevo + Instalacion::kSufijoPreparado, "nuevo en 1.05", false);
        Instalacion::Marca marca;
        marca.version = QStringLiteral("1.05");
        marca.estado = c.estado;
        marca.anterior = QStringLiteral("1.04");
        marca.conservados = {QStringLiteral("anterior-1.04/SHA256SUMS")};
        marca.ficheros = {{QStringLiteral("2016/NUEVO.TAB"), false}};
        const QByteArray viejo = "programa 1.04";
        EscribirFicheroDePrueba(instalacion.programa() + QStringLiteral("anterior-1.04/Ruk2016"),
                                viejo, true);
        EscribirFicheroDePrueba(
            instalacion.programa() + QStringLiteral("anterior-1.04/SHA256SUMS"),
            "# RUK 2016 1.04\n" +
                QCryptographicHash::hash(viejo, QCryptographicHash::Sha256).toHex() +
                "  Ruk2016\n",
            false);
        ASSERT_TRUE(Instalacion::GrabarMarca(instalacion.programa(), marca).grabado());
        Dialogos::Guion guion;
        guion.responder(Respuesta::Aceptar, c.aviso, {.titulo = QStringLiteral("Información")});
        Principal ventana;
        Arrancar(ventana);

        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_FALSE(ventana.SalirSinPreguntar);
        EXPECT_EQ(QFileInfo::exists(nuevo), c.nuevo);
        EXPECT_FALSE(QFileInfo::exists(nuevo + Instalacion::kSufijoPreparado));
        EXPECT_FALSE(QFileInfo::exists(instalacion.programa() + Instalacion::kMarca));
    }
}

// The child: the program started over each mark that is no file of its own. Skipped unless run as
// the child.
TEST(ArranqueAparte, MarcaQueNoEsUnFichero) {
    if (!qEnvironmentVariableIsSet(kPruebaAparte)) GTEST_SKIP() << "solo como proceso hijo";
    for (const MarcaAjena& m : kMarcasAjenas) {
        SCOPED_TRACE(m.nombre);
        InstalacionPrueba instalacion;
        instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
        ASSERT_TRUE(m.poner(instalacion.programa() + Instalacion::kMarca));
        Dialogos::Guion guion;
        guion.responder(Respuesta::Aceptar, AvisoMarcaDanada(m.porque),
                        {.titulo = QStringLiteral("Información")});
        Principal ventana;
        Arrancar(ventana);

        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_FALSE(ventana.SalirSinPreguntar);
        ventana.SalirSinPreguntar = true;
        ventana.close();
    }
}

// Started over a mark that is no file of its own (a pipe, a link to one, a link to an endless
// device), the program neither waits on it nor reads it without end: the start names the mark as
// damaged, with what to do, and goes on. Each start runs apart, so that one that waits for ever
// fails the test instead of stopping the run.
TEST(Arranque, MarcaQueNoEsUnFichero) {
    EXPECT_TRUE(PasaAparte(QStringLiteral("ArranqueAparte.MarcaQueNoEsUnFichero")));
}

// Started while another program of the family is changing the program directory, the program does
// not go on over files half-replaced: the user is told to wait and start it again, and it ends
// without asking, before the data directory is touched.
TEST(Arranque, OtroProgramaInstalando) {
    InstalacionPrueba instalacion;
    instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
    BloqueoFichero otro;
    ASSERT_TRUE(otro.tomar(instalacion.programa(), true));
    Dialogos::Guion guion;
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("Otro programa de VUB está instalando una actualización en el "
                                   "directorio del programa: espere un momento a que termine."
                                   "\r\n\r\nEl programa se cerrará: vuelva a iniciarlo."),
                    {.titulo = QStringLiteral("Información")});
    Principal ventana;
    Arrancar(ventana);

    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_TRUE(ventana.SalirSinPreguntar);
    EXPECT_FALSE(QFileInfo::exists(instalacion.datos()));
}

// A damaged database: the repair question, then the question of another data directory; both
// declined end the program. Repair accepted opens the repair window with the databases closed and
// the damaged file in its Parametros, and tries again. Without the repair window in this version,
// Yes is told so and goes on as No: the question never comes back.
TEST(Arranque, BaseDefectuosa) {
    struct Caso {
        const char* fichero;
        bool reparar;
        bool hayReparacion = true;
    };
    for (const Caso& c : {Caso{"GEN16.MDB", false}, Caso{"RUK16.MDB", true},
                          Caso{"RUK16.MDB", true, false}}) {
        SCOPED_TRACE(c.fichero);
        const QString fichero = QString::fromUtf8(c.fichero);
        InstalacionPrueba instalacion;
        instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
        instalacion.sembrar();
        Estropear(instalacion.datos() + fichero);
        InformadorInteractivo interactivo;
        InformadorErrores* anterior = InformadorErroresActual();
        InstalarInformadorErrores(&interactivo);
        int reparaciones = 0;
        Opciones::QuitarRegistros();
        if (c.hayReparacion) {
            Opciones::Registrar(QStringLiteral("RepararBD"), [&](const Apertura& apertura) {
                ++reparaciones;
                EXPECT_FALSE(DbGeneral.isOpen());
                // The damaged file is proposed to the repair.
                EXPECT_EQ(apertura.parametros, instalacion.datos() + fichero);
                QFile::remove(instalacion.datos() + fichero);
                QFile::copy(instalacion.plantilla(fichero), instalacion.datos() + fichero);
            });
        }
        const bool reparada = c.reparar && c.hayReparacion;
        Dialogos::Guion guion;
        guion.responder(c.reparar ? Respuesta::Si : Respuesta::No,
                        QStringLiteral("Se ha detectado que alguna tabla o base de datos está "
                                       "defectuosa, ¿desea repararla ahora?"),
                        {.titulo = QStringLiteral("Información"),
                         .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        if (!reparada)
            guion.responder(Respuesta::No, QStringLiteral("¿Desea seleccionar un nuevo directorio de datos para "
                                           "poder trabajar?"));
        Principal ventana;
        Arrancar(ventana);

        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_TRUE(guion.textos().join(u'\n').contains(fichero + QStringLiteral(" está defectuosa")));
        EXPECT_EQ(guion.textos().contains(AvisoSinReparacion()), c.reparar && !c.hayReparacion);
        EXPECT_EQ(reparaciones, reparada ? 1 : 0);
        EXPECT_EQ(ventana.isVisible(), reparada);
        EXPECT_EQ(DbDatos.isOpen(), reparada);
        InstalarInformadorErrores(anterior);
        Opciones::QuitarRegistros();
    }
}

TEST(Arranque, LineaDeComandos) {
    struct Caso {
        const char* linea;
        std::optional<int> carpeta;
    };
    const Caso casos[] = {
        {"ED5", 5}, {"ED 12", 12}, {"ED", std::nullopt}, {"EDx", std::nullopt},
        {"ed5", std::nullopt}, {"", std::nullopt}, {"XED5", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        EXPECT_EQ(CarpetaLineaComandos(QString::fromUtf8(c.linea)), c.carpeta);
    }
}

// "ED" and a folder number on the command line open the taxpayer window at that folder once the
// databases are open; the same start without it opens nothing.
TEST(Arranque, LineaDeComandosAbreLaCarpeta) {
    for (const QStringList& argumentos : {QStringList{QStringLiteral("ED5")}, QStringList{}}) {
        SCOPED_TRACE(qPrintable(argumentos.join(u' ')));
        InstalacionPrueba instalacion;
        instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
        QList<Apertura> abiertas;
        Opciones::Registrar(QStringLiteral("EntradaDatos"), [&](const Apertura& apertura) {
            EXPECT_TRUE(RsContribuyentes.isOpen());
            abiertas.append(apertura);
        });
        Dialogos::Guion guion;
        Principal ventana(argumentos);
        Arrancar(ventana);
        EXPECT_TRUE(guion.agotado());
        if (argumentos.isEmpty()) {
            EXPECT_TRUE(abiertas.isEmpty());
        } else {
            ASSERT_EQ(abiertas.size(), 1);
            EXPECT_EQ(abiertas[0].carpeta, 5);
        }
    }
}

// The year transfer is offered only when last year's data database is in the data directory;
// F2 opens it then, and F2 with Shift never.
TEST(Arranque, TraspasoConEjercicioAnterior) {
    InstalacionPrueba instalacion;
    instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
    instalacion.sembrar();
    QFile::copy(instalacion.plantilla(QStringLiteral("RUK16.MDB")),
                instalacion.datos() + QStringLiteral("Ruk15.mdb"));
    int traspasos = 0;
    Opciones::Registrar(QStringLiteral("TraspasoEjer"), [&](const Apertura&) { ++traspasos; });
    Dialogos::Guion guion;
    Principal ventana;
    Arrancar(ventana);
    ASSERT_TRUE(ventana.LbOp(111)->isEnabled());
    QTest::keyClick(&ventana, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(traspasos, 0);
    QTest::keyClick(&ventana, Qt::Key_F2);
    EXPECT_EQ(traspasos, 1);
}

// Before the start-up: the resolution notice on a low screen, and the seasonal greeting between
// 16 December and 6 January, both excluded.
TEST(Arranque, Inicializacion) {
    struct Caso {
        int alto;
        QDate hoy;
        bool aviso;
        bool fiestas;
    };
    const Caso casos[] = {
        {7999, QDate(2016, 12, 16), true, false},
        {8000, QDate(2016, 12, 17), false, true},
        {9000, QDate(2017, 1, 5), false, true},
        {9000, QDate(2017, 1, 6), false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.hoy.toString(Qt::ISODate)));
        InstalacionPrueba instalacion;
        RelojFijo reloj(QDateTime(c.hoy, QTime(9, 0)));
        Pantalla::Fijar(QSize(12000, c.alto));
        Dialogos::Guion guion;
        Principal ventana;
        Pantalla::Fijar(QSize());
        EXPECT_EQ(guion.textos().join(u'\n').contains(QStringLiteral("800x600")), c.aviso);
        EXPECT_EQ(EsPeriodoFiestas(c.hoy), c.fiestas);
        EXPECT_EQ(!ventana.ImNav()->isHidden(), c.fiestas);
        EXPECT_EQ(ventana.ImTema()->isHidden(), c.fiestas);
        EXPECT_TRUE(ventana.LbFecha()->text().contains(QString::number(c.hoy.year())));
        EXPECT_TRUE(ventana.SalirSinPreguntar);
    }
}

namespace {

const QString kPreguntaReparar = QStringLiteral(
    "Se ha detectado que alguna tabla o base de datos está defectuosa, ¿desea repararla ahora?");
const QString kPreguntaDirectorio =
    QStringLiteral("¿Desea seleccionar un nuevo directorio de datos para poder trabajar?");
constexpr int kPregunta = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta;

// The program directory recorded, with the program in it, as the change of directories needs.
void Instalado(const InstalacionPrueba& instalacion) {
    instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
    ProgramaDePrueba(instalacion.programa() + QStringLiteral("Ruk2016"));
}

} // namespace

// A recorded data directory that is gone (a drive not connected): the user is told which; "No"
// ends the program with the record kept and nothing made; "Sí" opens the change of directories,
// which offers the proposed data folder, and the start goes on there.
TEST(Arranque, DirectorioDeDatosQueFalta) {
    for (const bool elegir : {false, true}) {
        SCOPED_TRACE(elegir ? "elige otro" : "no elige");
        InstalacionPrueba instalacion;
        Instalado(instalacion);
        const QString perdido = instalacion.dir.ruta(QStringLiteral("usb/Datos/"));
        instalacion.grabarIni(QStringLiteral("PathDatos"), perdido);
        Dialogos::Guion guion;
        guion.responder(elegir ? Respuesta::Si : Respuesta::No,
                        QStringLiteral("No se encuentra el directorio de datos\n\n") + perdido +
                            QStringLiteral("\n\nSi está en un disco externo o en una unidad de "
                                           "red, conéctelo y vuelva a arrancar el programa."
                                           "\n\n¿Desea seleccionar ahora otro directorio de "
                                           "datos?"),
                        {.titulo = QStringLiteral("Información"),
                         .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        std::optional<AlAbrirse<CambiarDir>> cambiar;
        if (elegir) {
            cambiar.emplace([&](CambiarDir& ventana) {
                EXPECT_EQ(ventana.Cmp(0)->text(), instalacion.datos());
                EXPECT_EQ(instalacion.leerIni(QStringLiteral("PathDatos")), perdido);
                ventana.CmAceptar()->click();
            });
            guion.responder(Respuesta::Si, QStringLiteral("El directorio de datos no existe. ¿Desea crearlo ahora?"));
        }
        Principal ventana;
        Arrancar(ventana);

        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        ASSERT_FALSE(guion.mostrados().isEmpty());
        EXPECT_EQ(guion.mostrados()[0].texto,
                  QStringLiteral("No se encuentra el directorio de datos\n\n") + perdido +
                      QStringLiteral("\n\nSi está en un disco externo o en una unidad de red, "
                                     "conéctelo y vuelva a arrancar el programa.\n\n¿Desea "
                                     "seleccionar ahora otro directorio de datos?"));
        EXPECT_EQ(guion.mostrados()[0].estilo, kPregunta);
        EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Información"));
        EXPECT_EQ(ventana.isVisible(), elegir);
        EXPECT_EQ(ventana.SalirSinPreguntar, !elegir);
        EXPECT_EQ(instalacion.leerIni(QStringLiteral("PathDatos")),
                  elegir ? instalacion.datos() : perdido);
        EXPECT_EQ(QFileInfo::exists(instalacion.datos()), elegir);
        EXPECT_FALSE(QFileInfo::exists(perdido));
        EXPECT_EQ(DbGeneral.isOpen(), elegir);
        if (elegir) {
            EXPECT_EQ(PathDatos, instalacion.datos());
        }
    }
}

// The proposed data folder recorded but never made (the launcher records it when its dialog
// opens, and the dialog may be cancelled) is not a lost drive: the start makes it, owner-only.
TEST(Arranque, CarpetaPropuestaRegistradaSinHacer) {
    InstalacionPrueba instalacion;
    Instalado(instalacion);
    instalacion.grabarIni(QStringLiteral("PathDatos"), instalacion.datos());
    ASSERT_FALSE(QFileInfo::exists(instalacion.datos()));
    Dialogos::Guion guion;
    Principal ventana;
    Arrancar(ventana);

    EXPECT_TRUE(guion.mostrados().isEmpty()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(PathDatos, instalacion.datos());
    EXPECT_TRUE(QFileInfo::exists(instalacion.datos() + QStringLiteral("RUK16.MDB")));
    EXPECT_EQ(QFile::permissions(instalacion.datos()) &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(instalacion.leerIni(QStringLiteral("PathDatos")), instalacion.datos());
}

// A relative data directory lies in the program directory, whatever the current directory, and
// its record stays as the user wrote it.
TEST(Arranque, DirectorioDeDatosRelativo) {
    InstalacionPrueba instalacion;
    Instalado(instalacion);
    instalacion.grabarIni(QStringLiteral("PathDatos"), QStringLiteral("MisDatos"));
    QDir().mkpath(instalacion.programa() + QStringLiteral("MisDatos"));
    const QString actual = instalacion.dir.ruta(QStringLiteral("actual/"));
    QDir().mkpath(actual + QStringLiteral("MisDatos"));
    QDir::setCurrent(actual);
    Dialogos::Guion guion;
    Principal ventana;
    Arrancar(ventana);

    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(PathDatos, instalacion.programa() + QStringLiteral("MisDatos/"));
    EXPECT_EQ(DbGeneral.name(), instalacion.programa() + QStringLiteral("MisDatos/GEN16.MDB"));
    EXPECT_EQ(instalacion.leerIni(QStringLiteral("PathDatos")), QStringLiteral("MisDatos"));
    EXPECT_TRUE(QDir(actual + QStringLiteral("MisDatos")).isEmpty());
}

// The databases do not open: the repair question and then the question of another data
// directory, word for word; the databases are closed before the change of directories opens, and
// the start goes on in the directory accepted there.
TEST(Arranque, OtroDirectorioTrasUnFallo) {
    InstalacionPrueba instalacion;
    Instalado(instalacion);
    instalacion.sembrar();
    Estropear(instalacion.datos() + QStringLiteral("RUK16.MDB"));
    InformadorGrabador informador;
    informador.responder = [](const InformadorGrabador::Llamada& llamada) {
        return EsErrorDefectuosa(llamada.numero) ? RespuestaError::Defectuosa
                                                 : RespuestaError::Otro;
    };
    const QString nuevos = instalacion.dir.ruta(QStringLiteral("nuevos/"));
    QDir().mkpath(nuevos);
    Dialogos::Guion guion;
    guion.responder(Respuesta::No, kPreguntaReparar).responder(Respuesta::Si, kPreguntaDirectorio);
    bool cerradas = false;
    AlAbrirse<CambiarDir> cambiar([&](CambiarDir& ventana) {
        cerradas = !DbGeneral.isOpen() && !RsContribuyentes.isOpen();
        ventana.Cmp(0)->setText(nuevos);
        ventana.CmAceptar()->click();
    });
    Principal ventana;
    Arrancar(ventana);

    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    ASSERT_EQ(guion.mostrados().size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(guion.mostrados()[i].texto, i == 0 ? kPreguntaReparar : kPreguntaDirectorio);
        EXPECT_EQ(guion.mostrados()[i].estilo, kPregunta);
        EXPECT_EQ(guion.mostrados()[i].titulo, QStringLiteral("Información"));
    }
    EXPECT_TRUE(cerradas);
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(PathDatos, nuevos);
    EXPECT_EQ(DbDatos.name(), nuevos + QStringLiteral("RUK16.MDB"));
    EXPECT_EQ(instalacion.leerIni(QStringLiteral("PathDatos")), nuevos);
}

// A program directory whose name the shared INI file cannot hold is not recorded on the first
// run: the user is told why and asked again.
TEST(Arranque, DirectorioDeProgramaQueElIniNoGuarda) {
    InstalacionPrueba instalacion;
    const QString ajeno = instalacion.dir.ruta(QStringLiteral("Programas Ł/"));
    QDir().mkpath(ajeno + QStringLiteral("2016"));
    Dialogos::Guion guion;
    guion.responderTexto(ajeno)
        .responder(Respuesta::Aceptar,
                   QStringLiteral("El nombre del directorio\n\n") + ajeno +
                       QStringLiteral("\n\ntiene caracteres que no se pueden guardar en el "
                                      "fichero de configuración VUB.INI, y el programa no lo "
                                      "encontraría al volver a arrancar.\nSeleccione un "
                                      "directorio cuyo nombre no tenga esos caracteres."))
        .cancelar(QStringLiteral("Seleccionar la Partición del Programa: Ruk2016"));
    Principal ventana;
    Arrancar(ventana);

    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.textos().join(u'\n').contains(ajeno));
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_TRUE(instalacion.leerIni(QStringLiteral("PathAplicacion")).isEmpty());
}

// A data directory that cannot be written starts with a warning that says what it means; the
// program goes on.
TEST(Arranque, DirectorioDeDatosDeSoloLectura) {
    if (::geteuid() == 0) GTEST_SKIP() << "root escribe en cualquier directorio";
    InstalacionPrueba instalacion;
    Instalado(instalacion);
    instalacion.sembrar();
    const auto lectura = QFile::ReadOwner | QFile::ExeOwner;
    QFile::setPermissions(instalacion.datos(), lectura);
    Dialogos::Guion guion;
    Principal ventana;
    Arrancar(ventana);
    QFile::setPermissions(instalacion.datos(), lectura | QFile::WriteOwner);

    const QString aviso =
        QStringLiteral("No se puede escribir en el directorio de datos\n\n") + instalacion.datos() +
        QStringLiteral("\n\nEl directorio o sus bases de datos son de solo lectura: podrá "
                       "consultar los datos, pero no se guardará ningún cambio ni se hará la "
                       "copia de seguridad automática.\nCompruebe los permisos del directorio o "
                       "seleccione otro con la opción 'Cambiar Directorio de Datos'.");
    EXPECT_EQ(guion.textos().count(aviso), 1) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(ventana.isVisible());
}

namespace {

// A label's whole caption: as it shows, or on hover where it is shortened.
QString Entero(const QLabel* etiqueta) {
    return etiqueta->toolTip().isEmpty() ? etiqueta->text() : etiqueta->toolTip();
}

} // namespace

// The web page and support mail labels show the addresses of the INI file, which the start-up
// names: a fresh program builds its window before it knows it. The lower bar makes room for them.
TEST(Arranque, EnlacesConLasDireccionesDelIni) {
    InstalacionPrueba instalacion;
    instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
    instalacion.grabarIni(QStringLiteral("PaginaWeb"), QStringLiteral("https://www.ejemplo.es"));
    instalacion.grabarIni(QStringLiteral("CorreoSoporte"), QStringLiteral("soporte@ejemplo.es"));
    instalacion.sembrar();
    FicheroIni.clear();
    Dialogos::Guion guion;
    Principal ventana;
    EXPECT_EQ(Entero(ventana.LbOp(120)), QStringLiteral("Página web"));
    Arrancar(ventana);
    EXPECT_EQ(Entero(ventana.LbOp(120)), QStringLiteral("https://www.ejemplo.es"));
    EXPECT_EQ(Entero(ventana.LbOp(121)), QStringLiteral("soporte@ejemplo.es"));
    EXPECT_GT(ventana.LbOp(121)->x(), ventana.LbOp(120)->geometry().right());
    EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
}

// (mended) Every option label of the panel keeps its whole caption when the pointer over it
// makes it bold, within the window.
TEST(Arranque, OpcionesEnterasEnNegrita) {
    InstalacionPrueba instalacion;
    instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
    instalacion.sembrar();
    Dialogos::Guion guion;
    Principal ventana;
    Arrancar(ventana);
    int vistas = 0;
    for (const EntradaOpcion& entrada : Opciones::Tabla()) {
        if (!entrada.clave.startsWith(u"LbOp(") || !entrada.visible || !entrada.activa) continue;
        SCOPED_TRACE(entrada.clave.toStdString());
        QLabel* etiqueta = ventana.LbOp(Opciones::IndiceDeClave(entrada.clave));
        QEvent entrar(QEvent::Enter);
        QApplication::sendEvent(etiqueta, &entrar);
        ASSERT_TRUE(etiqueta->font().bold());
        EXPECT_LE(etiqueta->sizeHint().width(), etiqueta->width());
        EXPECT_TRUE(etiqueta->parentWidget()->rect().contains(etiqueta->geometry()));
        QEvent salir(QEvent::Leave);
        QApplication::sendEvent(etiqueta, &salir);
        ++vistas;
    }
    EXPECT_GT(vistas, 30);
    EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
}

// (mended) The lower bar stays within the window, which cannot be widened, whatever the
// addresses: each label as wide as its caption in bold, as the pointer over it shows it, and an
// address too long for the room the others leave shortened with an ellipsis, whole on hover.
TEST(Arranque, BarraInferiorDentroDeLaVentana) {
    const QString web = QStringLiteral("vub.es");
    const QString correo = QStringLiteral("s@vub.es");
    const QString webLarga =
        QStringLiteral("https://www.asesoria-fiscal-de-ejemplo.es/soporte/programas/renta");
    const QString correoLargo =
        QStringLiteral("atencion.al.cliente.de.los.programas@asesoria-fiscal-de-ejemplo.es");
    const struct {
        QString web, correo;
        bool webRecortada, correoRecortado;
    } casos[] = {
        {web, correo, false, false},
        {web, correoLargo, false, true},
        {webLarga, correo, true, false},
        {webLarga, correoLargo, true, true},
    };
    const QList<int> barra = {110, 111, 112, 113, 120, 121};
    for (const auto& c : casos) {
        SCOPED_TRACE(QString(c.web + u' ' + c.correo).toStdString());
        InstalacionPrueba instalacion;
        instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
        instalacion.grabarIni(QStringLiteral("PaginaWeb"), c.web);
        instalacion.grabarIni(QStringLiteral("CorreoSoporte"), c.correo);
        instalacion.sembrar();
        FicheroIni.clear();
        Dialogos::Guion guion;
        Principal ventana;
        Arrancar(ventana);

        QHash<int, QString> enteros;
        for (int indice : barra)
            enteros.insert(indice, Opciones::Buscar(Opciones::ClaveLbOp(indice))->titulo);
        enteros.insert(120, c.web);
        enteros.insert(121, c.correo);
        int derecha = 0;
        for (int indice : barra) {
            SCOPED_TRACE(indice);
            QLabel* etiqueta = ventana.LbOp(indice);
            EXPECT_TRUE(etiqueta->isVisible());
            // Within the window as laid out, whether the screen shows it whole or it scrolls.
            EXPECT_TRUE(etiqueta->parentWidget()->rect().contains(etiqueta->geometry()));
            EXPECT_GT(etiqueta->x(), derecha);
            derecha = etiqueta->geometry().right();
            const bool recortada = (indice == 120 && c.webRecortada) ||
                                   (indice == 121 && c.correoRecortado);
            if (recortada) {
                EXPECT_TRUE(etiqueta->text().endsWith(u'…')) << etiqueta->text().toStdString();
                EXPECT_EQ(etiqueta->toolTip(), enteros.value(indice));
            } else {
                EXPECT_EQ(etiqueta->text(), enteros.value(indice));
                EXPECT_TRUE(etiqueta->toolTip().isEmpty());
            }
            // The pointer over the label, which makes an enabled one bold.
            QEvent entrar(QEvent::Enter);
            QApplication::sendEvent(etiqueta, &entrar);
            EXPECT_EQ(etiqueta->font().bold(), etiqueta->isEnabled());
            EXPECT_LE(etiqueta->sizeHint().width(), etiqueta->width());
            QEvent salir(QEvent::Leave);
            QApplication::sendEvent(etiqueta, &salir);
        }
        EXPECT_TRUE(guion.sinGuion().isEmpty()) << guion.sinGuion().join(u'\n').toStdString();
    }
}

// The data database lost from a directory in use (a disk fault, a folder copied without it): the
// start seeds an empty one, says which file it did not find and where its last copy is, and the
// weekly copy that runs next keeps that copy, the only one with the data, as it was.
TEST(Arranque, BaseDeDatosPerdidaConservaSuUltimaCopia) {
    InstalacionPrueba instalacion;
    instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa());
    instalacion.sembrar();
    const QString datos = instalacion.datos() + QStringLiteral("RUK16.MDB");
    {
        EspacioTrabajo espacio;
        BaseDatos db = espacio.openDatabase(datos, false, false, ConectarConClave());
        db.execute(QStringLiteral("INSERT INTO [Actividades Directas] (Codigo, Epigrafe) "
                                  "VALUES ('A1', '659')"));
        db.close();
    }
    const QDate lunes(2016, 11, 7);
    {
        // Last week's copy, as that start made it.
        RelojFijo semanaPasada(QDateTime(lunes.addDays(-7), QTime(9, 0)));
        CopiaSeguridadBD();
    }
    const QString copia = instalacion.datos() + QStringLiteral("Seguridad/Ruk16.Mdb.Vub");
    QFile f(copia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray buena = f.readAll();
    f.close();
    ASSERT_TRUE(QFile::remove(datos));

    RelojFijo hoy(QDateTime(lunes, QTime(9, 0)));
    Dialogos::Guion guion;
    const QString directorio = QDir::toNativeSeparators(instalacion.datos());
    guion.responder(
        Respuesta::Aceptar,
        QStringLiteral("No se ha encontrado la base de datos RUK16.MDB en el directorio de datos"
                       "\n\n") +
            directorio +
            QStringLiteral("\n\nSe ha creado de nuevo, sin sus datos, para que el programa pueda "
                           "arrancar.\n\nLa última copia de seguridad de esa base de datos, del ") +
            QFileInfo(copia).lastModified().date().toString(QStringLiteral("dd/MM/yyyy")) +
            QStringLiteral(", está en\n\n") + QDir::toNativeSeparators(copia) +
            QStringLiteral("\n\nPara recuperar sus datos, cierre el programa y copie ese fichero "
                           "en el directorio de datos con el nombre RUK16.MDB. La copia de "
                           "seguridad automática no la sustituirá por la base de datos nueva."),
        {.titulo = QStringLiteral("Información"),
         .estilo = Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion});
    Principal ventana;
    Arrancar(ventana);

    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_TRUE(QFileInfo::exists(datos));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == buena);
    EXPECT_EQ(QFileInfo(instalacion.datos() + QStringLiteral("Seguridad/Seguridad.Vub"))
                  .lastModified()
                  .date(),
              lunes);
}
