#include "core/salida.h"

#include "core/principal.h"
#include "core/vub_salir.h"
#include "instalacion_prueba.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// An installation started through the main window.
class Salida : public ::testing::Test {
protected:
    Salida() {
        instalacion_.grabarIni(QStringLiteral("PathAplicacion"), instalacion_.programa());
        ventana_.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(DbGeneral.isOpen());
    }

    // Answers the exit question when it shows, by its letter as a person types it: at once, the
    // window gone as the key returns.
    static void ResponderSalir(bool si) {
        QTimer::singleShot(0, [si] {
            auto* salir = qobject_cast<VubSalir*>(QApplication::activeModalWidget());
            ASSERT_NE(salir, nullptr);
            QWidget* foco = salir->focusWidget();
            QTest::keyClick(foco ? foco : salir, si ? Qt::Key_S : Qt::Key_N);
            EXPECT_FALSE(salir->isVisible());
            if (salir->isVisible()) (si ? salir->CmSi() : salir->CmNo())->click();
        });
    }

    // A program started at exit runs on its own: wait for its trace.
    static bool Ejecutado(const QString& programa) {
        for (int i = 0; i < 200 && !QFileInfo::exists(programa + QStringLiteral(".ejecutado")); ++i)
            QTest::qWait(25);
        return QFileInfo::exists(programa + QStringLiteral(".ejecutado"));
    }

    InstalacionPrueba instalacion_;
    Dialogos::Guion guion_;
    Principal ventana_;
    QSignalSpy terminado_{&ventana_, &Principal::terminado};
};

} // namespace

// Esc asks; "n" keeps the program with its databases; "s" closes everything, deletes the
// scratch database and forgets any update.
TEST_F(Salida, PreguntaAlSalir) {
    ResponderSalir(false);
    QTest::keyClick(&ventana_, Qt::Key_Escape);
    EXPECT_TRUE(ventana_.isVisible());
    EXPECT_TRUE(DbGeneral.isOpen());
    EXPECT_EQ(terminado_.size(), 0);

    GrabarIni(QStringLiteral("VUB.INI"), QStringLiteral("Actualizaciones"),
              QStringLiteral("EjecutarEXE"), QStringLiteral("algo"));
    const QString temporal = RutaTemporal();
    ResponderSalir(true);
    QTest::keyClick(&ventana_, Qt::Key_Escape);
    EXPECT_FALSE(ventana_.isVisible());
    EXPECT_EQ(terminado_.size(), 1);
    EXPECT_FALSE(DbGeneral.isOpen());
    EXPECT_FALSE(DbTemporal.isOpen());
    EXPECT_FALSE(QFileInfo::exists(temporal));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(temporal).absolutePath()));
    EXPECT_TRUE(instalacion_.leerIni(QStringLiteral("EjecutarEXE"), QStringLiteral("Actualizaciones"))
                    .isEmpty());
}

// The update program is started at exit only when the update utility verified it; otherwise the
// recorded update is forgotten.
TEST_F(Salida, ActualizacionSoloVerificada) {
    const QString programa = ProgramaDePrueba(instalacion_.dir.ruta(QStringLiteral("Actualizar")));
    QStringList preguntados;
    Opciones::ServiciosPrincipal().actualizacionVerificada = [&](const QString& comando) {
        preguntados.append(comando);
        EXPECT_EQ(instalacion_.leerIni(QStringLiteral("EjecutarEXE"),
                                       QStringLiteral("Actualizaciones")),
                  instalacion_.programa() + QStringLiteral("Ruk2016"));
        return false;
    };
    ventana_.ActualizarVersion(programa + QStringLiteral(".exe"));
    EXPECT_EQ(terminado_.size(), 1); // no question
    EXPECT_EQ(preguntados, QStringList{programa + QStringLiteral(".exe")});
    EXPECT_TRUE(instalacion_.leerIni(QStringLiteral("EjecutarEXE"), QStringLiteral("Actualizaciones"))
                    .isEmpty());
    QTest::qWait(100);
    EXPECT_FALSE(QFileInfo::exists(programa + QStringLiteral(".ejecutado")));
}

TEST_F(Salida, ActualizacionVerificadaSeEjecuta) {
    const QString programa = ProgramaDePrueba(instalacion_.dir.ruta(QStringLiteral("Actualizar")));
    Opciones::ServiciosPrincipal().actualizacionVerificada = [](const QString&) { return true; };
    ventana_.ActualizarVersion(programa + QStringLiteral(".EXE"));
    EXPECT_TRUE(Ejecutado(programa));
    EXPECT_EQ(instalacion_.leerIni(QStringLiteral("EjecutarEXE"), QStringLiteral("Actualizaciones")),
              instalacion_.programa() + QStringLiteral("Ruk2016"));
}

// Handing over to a family program: the program ends without asking and starts it; a program
// that is not installed is only announced.
TEST_F(Salida, AccederAplicacion) {
    ventana_.LbOpClick(101);
    EXPECT_TRUE(guion_.textos().join(u'\n').contains(QStringLiteral("El aplicativo no se encuentra")));
    EXPECT_TRUE(ventana_.isVisible());

    const QString renta = ProgramaDePrueba(instalacion_.programa() + QStringLiteral("kiv2016"));
    ventana_.LbOpClick(100);
    EXPECT_FALSE(ventana_.isVisible());
    EXPECT_EQ(terminado_.size(), 1);
    EXPECT_TRUE(Ejecutado(renta));
}

// Earlier years' programs: from last year back, at most five, whatever the case of their names.
TEST(ExesAnteriores, CincoDesdeElAnyoPasado) {
    InstalacionPrueba instalacion;
    EXPECT_TRUE(ExesAnteriores(2017).isEmpty()); // no program directory recorded
    instalacion.grabarIni(QStringLiteral("PathAplicacion"), instalacion.programa().chopped(1));
    for (const char* nombre : {"RUK2017", "RUK2016", "Ruk2015", "ruk2012", "RUK2010.exe",
                               "RUK2009", "RUK2008", "RUK2005"}) {
        QFile f(instalacion.programa() + QString::fromUtf8(nombre));
        f.open(QIODevice::WriteOnly);
    }
    QStringList encontrados;
    for (const ProgramaSiguiente& exe : ExesAnteriores(2017))
        encontrados.append(exe.titulo + u'=' + QFileInfo(exe.programa).fileName());
    const QString t = kTituloPrograma;
    EXPECT_EQ(encontrados, (QStringList{t + QStringLiteral(" 2016=RUK2016"),
                                        t + QStringLiteral(" 2015=Ruk2015"),
                                        t + QStringLiteral(" 2012=ruk2012"),
                                        t + QStringLiteral(" 2009=RUK2009"),
                                        t + QStringLiteral(" 2008=RUK2008")}));
}
