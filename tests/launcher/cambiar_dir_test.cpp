#include "launcher/cambiar_dir.h"

#include "lanzador_prueba.h"
#include "platform/ui/dialogos_guion.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QString kSinLanzador = QStringLiteral("En el directorio de programas seleccionado no están "
                                            "instaladas\nlas aplicaciones de VUB Informática.");

// A program directory as the installation leaves it: the launcher, and the main program.
QString Programas(const LanzadorPrueba& lanzador, bool conLanzador) {
    const QString carpeta = lanzador.dir.ruta(QStringLiteral("Programas Vub/"));
    QDir().mkpath(carpeta);
    ProgramaDePrueba(carpeta + QStringLiteral("Ruk2016"));
    if (conLanzador) ProgramaDePrueba(carpeta + QStringLiteral("Vub2016"));
    return carpeta;
}

} // namespace

// Opening with an empty INI file records both defaults at once; "&Salir" keeps them.
TEST(CambiarDir, DefectosAlAbrir) {
    LanzadorPrueba lanzador;
    Dialogos::Guion guion;
    Vub::CambiarDir dialogo;
    dialogo.show();
    EXPECT_EQ(dialogo.Cmp(1)->text(), lanzador.carpeta());
    EXPECT_EQ(dialogo.Cmp(0)->text(), lanzador.datos());
    EXPECT_EQ(lanzador.ini("PathAplicacion"), lanzador.carpeta());
    EXPECT_EQ(lanzador.ini("PathDatos"), lanzador.datos());
    dialogo.CmSalir()->click();
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
    EXPECT_EQ(lanzador.ini("PathAplicacion"), lanzador.carpeta());
    EXPECT_TRUE(guion.mostrados().isEmpty());
}

// The boxes show what is recorded, as recorded.
TEST(CambiarDir, MuestraLoRegistrado) {
    LanzadorPrueba lanzador;
    lanzador.grabar("PathAplicacion", QStringLiteral("/opt/vub/Programas/"));
    lanzador.grabar("PathDatos", QStringLiteral("/srv/Datos Vub/"));
    Vub::CambiarDir dialogo;
    dialogo.show();
    EXPECT_EQ(dialogo.Cmp(1)->text(), QStringLiteral("/opt/vub/Programas/"));
    EXPECT_EQ(dialogo.Cmp(0)->text(), QStringLiteral("/srv/Datos Vub/"));
}

// A program directory is accepted only when it holds the launcher; the main program alone, a
// blank box or a relative path are refused, with nothing recorded and the focus on the box.
TEST(CambiarDir, RechazaProgramasSinLanzador) {
    LanzadorPrueba lanzador;
    const QString programas = Programas(lanzador, false);
    const QString casos[] = {programas, QStringLiteral("   "), QStringLiteral("Programas Vub/")};
    for (const QString& caso : casos) {
        SCOPED_TRACE(caso.toStdString());
        Dialogos::Guion guion;
        Vub::CambiarDir dialogo;
        dialogo.show();
        dialogo.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
        const QByteArray antes = lanzador.ficheroIni();
        dialogo.Cmp(1)->setText(caso);
        dialogo.CmAceptar()->click();
        EXPECT_NE(dialogo.result(), QDialog::Accepted);
        EXPECT_TRUE(dialogo.isVisible());
        ASSERT_EQ(guion.mostrados().size(), 1);
        EXPECT_EQ(guion.mostrados()[0].texto,
                  caso.trimmed().isEmpty()
                      ? QStringLiteral("Se ha de informar un directorio de programas.")
                      : kSinLanzador);
        EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Información"));
        EXPECT_EQ(lanzador.ficheroIni(), antes);
        EXPECT_TRUE(dialogo.Cmp(1)->hasFocus());
    }
}

// A valid program directory is recorded before the data directory is checked; a missing data
// directory is created only when the user agrees, and recorded with its final "/".
TEST(CambiarDir, DirectorioDeDatos) {
    LanzadorPrueba lanzador;
    const QString programas = Programas(lanzador, true);
    const QString datos = lanzador.dir.ruta(QStringLiteral("nuevos/datos 2016"));
    Vub::CambiarDir dialogo;
    dialogo.show();
    const QString datosAntes = lanzador.ini("PathDatos");
    {
        Dialogos::Guion guion;
        guion.responder(Dialogos::Respuesta::No,
                        QStringLiteral("El directorio de datos no existe. ¿Desea crearlo ahora?"));
        dialogo.Cmp(1)->setText(programas.chopped(1));
        dialogo.Cmp(0)->setText(datos);
        dialogo.CmAceptar()->click();
        EXPECT_TRUE(guion.agotado());
        EXPECT_NE(dialogo.result(), QDialog::Accepted);
        EXPECT_EQ(dialogo.Cmp(1)->text(), programas);
        EXPECT_EQ(lanzador.ini("PathAplicacion"), programas);
        EXPECT_EQ(lanzador.ini("PathDatos"), datosAntes);
        EXPECT_FALSE(QFileInfo::exists(datos));
    }
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Si, QStringLiteral("El directorio de datos no existe. ¿Desea crearlo ahora?"));
    dialogo.CmAceptar()->click();
    EXPECT_TRUE(guion.agotado());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo(datos).isDir());
    EXPECT_EQ(lanzador.ini("PathDatos"), datos + u'/');
}

// A relative data directory is never recorded as typed: it lies in the program directory, and
// that full path is what the box shows and the INI file keeps.
TEST(CambiarDir, DatosRelativosEnElDirectorioDeProgramas) {
    LanzadorPrueba lanzador;
    const QString programas = Programas(lanzador, true);
    QDir().mkpath(programas + QStringLiteral("Datos 2016"));
    Dialogos::Guion guion;
    Vub::CambiarDir dialogo;
    dialogo.show();
    dialogo.Cmp(1)->setText(programas);
    dialogo.Cmp(0)->setText(QStringLiteral("Datos 2016"));
    dialogo.CmAceptar()->click();
    EXPECT_TRUE(guion.agotado());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(dialogo.Cmp(0)->text(), programas + QStringLiteral("Datos 2016/"));
    EXPECT_EQ(lanzador.ini("PathDatos"), programas + QStringLiteral("Datos 2016/"));
    EXPECT_TRUE(QFileInfo(lanzador.ini("PathDatos")).isAbsolute());
}

// The chooser's answer replaces the box; a cancelled chooser leaves it.
TEST(CambiarDir, ElegirDirectorios) {
    LanzadorPrueba lanzador;
    Vub::CambiarDir dialogo;
    dialogo.show();
    Dialogos::Guion guion;
    guion.responderTexto(QStringLiteral("/srv/otros/"));
    guion.cancelar();
    dialogo.Image1()->click();
    EXPECT_EQ(dialogo.Cmp(0)->text(), QStringLiteral("/srv/otros/"));
    dialogo.Image2()->click();
    EXPECT_EQ(dialogo.Cmp(1)->text(), lanzador.carpeta());
    EXPECT_TRUE(guion.agotado());
    ASSERT_EQ(guion.mostrados().size(), 2);
    EXPECT_EQ(guion.mostrados()[1].texto, lanzador.carpeta());
}
