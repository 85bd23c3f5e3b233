#include "launcher/vub_inicio.h"

#include "apoyo/abridor_falso.h"
#include "apoyo/apoyo.h"
#include "apoyo/ficheros_prueba.h"
#include "apoyo/marcas_ajenas.h"
#include "lanzador_prueba.h"
#include "launcher/run_time_info.h"
#include "platform/shell/documentos.h"
#include "platform/sistema/bloqueo_fichero.h"
#include "platform/sistema/instalacion_pendiente.h"
#include "platform/ui/dialogos_guion.h"
#include <QLineEdit>
#include <QPushButton>

#include <QEnterEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

void Entrar(QWidget* control) {
    QEnterEvent entrada(QPointF(2, 2), control->mapTo(control->window(), QPointF(2, 2)),
                        control->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(control, &entrada);
}

QColor ColorTexto(const QLabel* etiqueta) {
    return etiqueta->palette().color(QPalette::WindowText);
}

} // namespace

// The window shows the five program buttons over their pictures, the year and the caption.
TEST(VubInicio, CincoBotones) {
    LanzadorPrueba lanzador;
    Dialogos::Guion guion;
    Vub::VubInicio ventana;
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("APLICACIONES VUB - Ejercicio 2016"));
    EXPECT_EQ(ventana.LbEjer()->text(), QStringLiteral("2016"));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* boton = ventana.findChild<QLabel*>(QStringLiteral("Lb%1").arg(i));
        auto* dibujo = ventana.findChild<QLabel*>(QStringLiteral("Im%1").arg(i));
        ASSERT_NE(boton, nullptr);
        ASSERT_NE(dibujo, nullptr);
        EXPECT_TRUE(boton->isVisible());
        EXPECT_FALSE(dibujo->pixmap().isNull());
        EXPECT_EQ(boton->geometry(), dibujo->geometry().adjusted(-1, -1, 1, 1));
    }
    EXPECT_FALSE(ventana.Sh()->isVisible());
    EXPECT_EQ(ventana.resaltado(), -1);
    // The window never grows beyond its design size.
    const QSize diseno = ventana.size();
    ventana.resize(diseno + QSize(100, 100));
    EXPECT_EQ(ventana.size(), diseno);
    EXPECT_TRUE(guion.mostrados().isEmpty());
}

// First run with an empty shared INI file: the launcher's directory and the data folder in the
// user's documents are recorded as given (never upper-cased), the folder is made owner-only and
// shown, nothing is made beside the launcher, and the engine check passes without a word.
TEST(VubInicio, PrimeraVez) {
    LanzadorPrueba lanzador;
    ASSERT_TRUE(lanzador.ficheroIni().isEmpty());
    Dialogos::Guion guion;
    Vub::VubInicio ventana;
    const QString datos = lanzador.datos();
    EXPECT_EQ(lanzador.ini("PathAplicacion"), lanzador.carpeta());
    EXPECT_EQ(lanzador.ini("PathDatos"), datos);
    EXPECT_TRUE(QFileInfo(datos).isDir());
    EXPECT_EQ(QFile::permissions(datos) & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
    EXPECT_TRUE(QDir(lanzador.carpeta()).isEmpty());
    EXPECT_EQ(ventana.textoPathDatos(), QStringLiteral("Directorio de datos en  ") + datos);
    EXPECT_TRUE(ventana.ComprobarRunTime());
    EXPECT_TRUE(guion.mostrados().isEmpty());
}

// What the window shows and records when the INI file already holds something.
TEST(VubInicio, DirectoriosRegistrados) {
    LanzadorPrueba lanzador;
    const QString programas = lanzador.dir.ruta(QStringLiteral("Programas/vub"));
    {
        // Only the program directory: shown, and the file is left as it was.
        lanzador.grabar("PathAplicacion", programas);
        const QByteArray antes = lanzador.ficheroIni();
        Vub::VubInicio ventana;
        EXPECT_EQ(ventana.textoPathDatos(), QStringLiteral("Directorio de datos en  ") + programas);
        EXPECT_EQ(lanzador.ficheroIni(), antes);
        EXPECT_FALSE(QFileInfo::exists(lanzador.datos()));
    }
    {
        lanzador.grabar("PathDatos", QStringLiteral("/srv/datos/Vub/"));
        Vub::VubInicio ventana;
        EXPECT_EQ(ventana.textoPathDatos(),
                  QStringLiteral("Directorio de datos en  /srv/datos/Vub/"));
    }
}

// A first-run data folder that cannot be made (a file stands for the documents folder) is told
// with its path.
TEST(VubInicio, PrimeraVezSinPoderCrearDatos) {
    LanzadorPrueba lanzador;
    QFile(lanzador.dir.home() + QStringLiteral("Documents")).open(QIODevice::WriteOnly);
    Dialogos::Guion guion;
    Vub::VubInicio ventana;
    EXPECT_EQ(guion.textos(),
              QStringList{QStringLiteral("Se ha producido un error al intentar crear el "
                                         "directorio:\n\n") +
                          lanzador.datos()});
}

// An update stopped half-way in the recorded program directory is brought to an end when the
// launcher starts, and the user told; the launcher goes on.
TEST(VubInicio, ActualizacionAMediasSeTermina) {
    LanzadorPrueba lanzador;
    const QString programas = lanzador.dir.ruta(QStringLiteral("Programas/vub/"));
    lanzador.grabar("PathAplicacion", programas);
    EscribirFicheroDePrueba(programas + QStringLiteral("Vub2016"), "lanzador 1.04", true);
    EscribirFicheroDePrueba(programas + QStringLiteral("2016/NUEVO.TAB.actualizacion"),
                            "nuevo en 1.05", false);
    Instalacion::Marca marca;
    marca.version = QStringLiteral("1.05");
    marca.estado = Instalacion::Marca::Estado::Colocando;
    marca.ficheros = {{QStringLiteral("2016/NUEVO.TAB"), false}};
    ASSERT_TRUE(Instalacion::GrabarMarca(programas, marca).grabado());
    const auto antes = ContenidoCarpeta(programas);
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("La instalación de la versión 1.05 del programa quedó a medias "
                                   "y se ha terminado ahora."),
                    {.titulo = QStringLiteral("Información")});
    Vub::VubInicio ventana;
    EXPECT_TRUE(ventana.RecuperarActualizacion());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(ContenidoCarpeta(programas).keys(),
              (QStringList{QStringLiteral("2016"), QStringLiteral("2016/NUEVO.TAB"),
                           QStringLiteral("Vub2016")}));
    EXPECT_EQ(LeerBytes(programas + QStringLiteral("2016/NUEVO.TAB")), "nuevo en 1.05");
    EXPECT_EQ(ContenidoCarpeta(programas).value(QStringLiteral("Vub2016")),
              antes.value(QStringLiteral("Vub2016")));
    // Nothing pending any more: nothing to tell.
    EXPECT_TRUE(ventana.RecuperarActualizacion());
    EXPECT_TRUE(guion.agotado());
}

// The child: the launcher started over each mark that is no file of its own. Skipped unless run as
// the child.
TEST(VubInicioAparte, MarcaQueNoEsUnFichero) {
    if (!qEnvironmentVariableIsSet(kPruebaAparte)) GTEST_SKIP() << "solo como proceso hijo";
    for (const MarcaAjena& m : kMarcasAjenas) {
        SCOPED_TRACE(m.nombre);
        LanzadorPrueba lanzador;
        const QString programas = lanzador.dir.ruta(QStringLiteral("Programas/vub/"));
        lanzador.grabar("PathAplicacion", programas);
        EscribirFicheroDePrueba(programas + QStringLiteral("Vub2016"), "lanzador 1.04", true);
        ASSERT_TRUE(m.poner(programas + Instalacion::kMarca));
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::Aceptar, AvisoMarcaDanada(m.porque),
                        {.titulo = QStringLiteral("Información")});
        Vub::VubInicio ventana;
        EXPECT_TRUE(ventana.RecuperarActualizacion());
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    }
}

// Started over a mark that is no file of its own (a pipe, a link to one, a link to an endless
// device), the launcher neither waits on it nor reads it without end: it names the mark as
// damaged, with what to do, and goes on. Each start runs apart, so that one that waits for ever
// fails the test instead of stopping the run.
TEST(VubInicio, MarcaQueNoEsUnFichero) {
    EXPECT_TRUE(PasaAparte(QStringLiteral("VubInicioAparte.MarcaQueNoEsUnFichero")));
}

// Started while another program is changing the program directory, the launcher says so, tells
// the user to start it again, and ends.
TEST(VubInicio, OtroProgramaInstalando) {
    LanzadorPrueba lanzador;
    const QString programas = lanzador.dir.ruta(QStringLiteral("Programas/vub/"));
    lanzador.grabar("PathAplicacion", programas);
    EscribirFicheroDePrueba(programas + QStringLiteral("Vub2016"), "lanzador 1.04", true);
    BloqueoFichero otro;
    ASSERT_TRUE(otro.tomar(programas, true));
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar,
                    QStringLiteral("Otro programa de VUB está instalando una actualización en el "
                                   "directorio del programa: espere un momento a que termine."
                                   "\r\n\r\nEl programa se cerrará: vuelva a iniciarlo."),
                    {.titulo = QStringLiteral("Información")});
    Vub::VubInicio ventana;
    EXPECT_FALSE(ventana.RecuperarActualizacion());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// Up and Down move the highlight within the five buttons; from none both go to the first.
TEST(VubInicio, TeclasYResaltado) {
    LanzadorPrueba lanzador;
    struct Caso {
        QList<Qt::Key> teclas;
        int resaltado;
    };
    const Caso casos[] = {
        {{Qt::Key_Down}, 0},
        {{Qt::Key_Up}, 0},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, 2},
        {QList<Qt::Key>(6, Qt::Key_Down), 4},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, 0},
    };
    for (const Caso& c : casos) {
        Vub::VubInicio ventana;
        ventana.show();
        for (Qt::Key tecla : c.teclas)
            QTest::keyClick(&ventana, tecla);
        EXPECT_EQ(ventana.resaltado(), c.resaltado);
        EXPECT_TRUE(ventana.Sh()->isVisible());
        EXPECT_EQ(ventana.Sh()->geometry(), ventana.Lb(c.resaltado)->geometry());
    }
    Vub::VubInicio ventana;
    ventana.show();
    QTest::keyClick(&ventana, Qt::Key_Escape);
    EXPECT_FALSE(ventana.isVisible());
}

// The mouse over a button highlights it; over a link, the link darkens and the highlight goes.
TEST(VubInicio, RatonSobreBotonesYEnlaces) {
    LanzadorPrueba lanzador;
    lanzador.grabar("PaginaWeb", QStringLiteral("https://www.ejemplo.es/"));
    lanzador.grabar("CorreoSoporte", QStringLiteral("soporte@ejemplo.es"));
    Vub::VubInicio ventana;
    ventana.show();
    EXPECT_EQ(ventana.LbWWW()->text(), QStringLiteral("https://www.ejemplo.es/"));
    EXPECT_EQ(ventana.LbMail()->text(), QStringLiteral("soporte@ejemplo.es"));
    Entrar(ventana.Lb(2));
    EXPECT_EQ(ventana.resaltado(), 2);
    EXPECT_TRUE(ventana.Sh()->isVisible());
    EXPECT_EQ(ventana.Sh()->geometry(), ventana.Lb(2)->geometry());
    Entrar(ventana.LbWWW());
    EXPECT_EQ(ventana.resaltado(), -1);
    EXPECT_FALSE(ventana.Sh()->isVisible());
    EXPECT_EQ(ColorTexto(ventana.LbWWW()), QColor(Qt::black));
    EXPECT_EQ(ColorTexto(ventana.LbMail()), QColor(0x40, 0x40, 0x40));
    EXPECT_EQ(ColorTexto(ventana.LbPathDatos()), QColor(0x40, 0x40, 0x40));
    Entrar(ventana.Lb(0));
    EXPECT_EQ(ColorTexto(ventana.LbWWW()), QColor(0x40, 0x40, 0x40));
    QTest::mouseMove(&ventana, QPoint(5, ventana.height() - 3));
    EXPECT_EQ(ventana.resaltado(), -1);
    EXPECT_FALSE(ventana.Sh()->isVisible());
}

// No maker address is made up: without the settings there are no links.
TEST(VubInicio, SinEnlacesConfigurados) {
    LanzadorPrueba lanzador;
    Vub::VubInicio ventana;
    ventana.show();
    EXPECT_FALSE(ventana.LbWWW()->isVisible());
    EXPECT_FALSE(ventana.LbMail()->isVisible());
}

// A click on a program button checks the engine and starts the program found in the program
// directory; a missing program is named; the backup program skips the check.
TEST(VubInicio, ArrancarProgramas) {
    LanzadorPrueba lanzador;
    const QString ruk = ProgramaDePrueba(lanzador.carpeta() + QStringLiteral("Ruk2016"));
    Dialogos::Guion guion;
    Vub::VubInicio ventana;
    ventana.show();
    QTest::mouseClick(ventana.Lb(0), Qt::LeftButton);
    const auto argumentos = ArgumentosDe(ruk);
    ASSERT_TRUE(argumentos.has_value());
    EXPECT_EQ(*argumentos, QByteArray("\n"));
    EXPECT_TRUE(guion.mostrados().isEmpty());

    QTest::mouseClick(ventana.Lb(2), Qt::LeftButton);
    QTest::mouseClick(ventana.Lb(4), Qt::LeftButton);
    ASSERT_EQ(guion.mostrados().size(), 2);
    EXPECT_EQ(guion.mostrados()[0].texto,
              QStringLiteral("No se ha encontrado el programa para acceder a la aplicación "
                             "de:\n\nTOV - Ejercicio 2016"));
    EXPECT_EQ(guion.mostrados()[0].titulo, ventana.windowTitle());
    EXPECT_EQ(guion.mostrados()[1].texto,
              QStringLiteral("No se ha encontrado el programa para realizar la Copia de "
                             "Seguridad.\n\nCopias de Seguridad"));
}

// A failing engine check starts nothing (a missing program would be told) and shows the window
// about missing components, whose hidden red label (F1) tells the failing step. The backup
// program needs no check.
TEST(VubInicio, MotorQueFalla) {
    LanzadorPrueba lanzador;
    lanzador.grabar("PaginaWeb", QStringLiteral("https://www.ejemplo.es/inicio"));
    FijarCarpetaComprobacion(lanzador.dir.ruta(QStringLiteral("no/existe/")));
    Dialogos::Guion guion;
    Vub::VubInicio ventana;
    ventana.show();
    QString paso;
    QString enlace;
    bool oculto = false;
    bool conF1 = false;
    bool cerrada = false;
    AbridorFalso abridor;
    AlAbrirseModal alAbrirse([&](QWidget* abierta) {
        auto* info = qobject_cast<Vub::RunTimeInfo*>(abierta);
        ASSERT_NE(info, nullptr);
        paso = info->LbError()->text();
        oculto = !info->LbError()->isVisible();
        enlace = info->lbWeb(0)->property("Tag").toString();
        QTest::keyClick(info, Qt::Key_F1);
        conF1 = info->LbError()->isVisible();
        QTest::mouseClick(info->lbWeb(1), Qt::LeftButton);
        cerrada = !info->isVisible();
    });
    QTest::mouseClick(ventana.Lb(1), Qt::LeftButton);
    EXPECT_TRUE(alAbrirse.abierta());
    EXPECT_EQ(paso, kPasoCrear);
    EXPECT_TRUE(oculto);
    EXPECT_TRUE(conF1);
    EXPECT_EQ(enlace, QStringLiteral("https://www.ejemplo.es/clientes.html"));
    // A link opens the customer page and closes the window.
    EXPECT_TRUE(cerrada);
    EXPECT_EQ(abridor.abierto(), QStringLiteral("https://www.ejemplo.es/clientes.html"));
    EXPECT_TRUE(guion.mostrados().isEmpty());

    const AlAbrirseModal sinComprobar([](QWidget*) {});
    QTest::mouseClick(ventana.Lb(4), Qt::LeftButton);
    EXPECT_FALSE(sinComprobar.abierta());
    EXPECT_EQ(guion.textos(),
              QStringList{QStringLiteral("No se ha encontrado el programa para realizar la Copia "
                                         "de Seguridad.\n\nCopias de Seguridad")});
}

// The web link opens its address; the mail link a new message to the support address; an
// address the desktop cannot open is told.
TEST(VubInicio, Enlaces) {
    LanzadorPrueba lanzador;
    lanzador.grabar("PaginaWeb", QStringLiteral("https://www.ejemplo.es/"));
    lanzador.grabar("CorreoSoporte", QStringLiteral("soporte@ejemplo.es"));
    Dialogos::Guion guion;
    Vub::VubInicio ventana;
    ventana.show();
    {
        AbridorFalso abridor;
        QTest::mouseClick(ventana.LbMail(), Qt::LeftButton);
        const QString abierto = abridor.abierto();
        EXPECT_TRUE(abierto.startsWith(QStringLiteral("mailto:soporte@ejemplo.es"))) << abierto.toStdString();
    }
    {
        AbridorFalso abridor;
        QTest::mouseClick(ventana.LbWWW(), Qt::LeftButton);
        EXPECT_EQ(abridor.abierto(), QStringLiteral("https://www.ejemplo.es/"));
    }
    EXPECT_TRUE(guion.mostrados().isEmpty());
    Documentos::FijarProgramaApertura(lanzador.dir.ruta(QStringLiteral("no-existe")));
    QTest::mouseClick(ventana.LbWWW(), Qt::LeftButton);
    Documentos::FijarProgramaApertura(QString());
    EXPECT_EQ(guion.textos(), QStringList{QStringLiteral(
                                  "No se ha podido acceder a la página https://www.ejemplo.es/")});
}

// A click on the data directory opens the directories dialog; what it records is shown at once.
TEST(VubInicio, CambiarDirectorios) {
    LanzadorPrueba lanzador;
    ProgramaDePrueba(lanzador.carpeta() + QStringLiteral("Vub2016"));
    const QString otros = lanzador.dir.ruta(QStringLiteral("Otros Datos/"));
    QDir().mkpath(otros);
    Dialogos::Guion guion;
    Vub::VubInicio ventana;
    ventana.show();
    AlAbrirseModal alAbrirse([&](QWidget* abierta) {
        auto* cambiar = qobject_cast<QDialog*>(abierta);
        ASSERT_NE(cambiar, nullptr);
        cambiar->findChild<QLineEdit*>(QStringLiteral("Cmp0"))->setText(otros);
        cambiar->findChild<QPushButton*>(QStringLiteral("CmAceptar"))->click();
    });
    QTest::mouseClick(ventana.LbPathDatos(), Qt::LeftButton);
    EXPECT_TRUE(alAbrirse.abierta());
    EXPECT_EQ(lanzador.ini("PathDatos"), otros);
    EXPECT_EQ(ventana.textoPathDatos(), QStringLiteral("Directorio de datos en  ") + otros);
    EXPECT_TRUE(guion.mostrados().isEmpty());
}

// Enter starts the highlighted program, as a click on it would.
TEST(VubInicio, IntroArrancaElResaltado) {
    LanzadorPrueba lanzador;
    const QString dru = ProgramaDePrueba(lanzador.carpeta() + QStringLiteral("DRU2016"));
    Dialogos::Guion guion;
    Vub::VubInicio ventana;
    ventana.show();
    QTest::keyClick(&ventana, Qt::Key_Return);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&ventana, Qt::Key_Down);
    QTest::keyClick(&ventana, Qt::Key_Up);
    QTest::keyClick(&ventana, Qt::Key_Return);
    EXPECT_TRUE(ArgumentosDe(dru).has_value());
    EXPECT_TRUE(guion.mostrados().isEmpty());
}
