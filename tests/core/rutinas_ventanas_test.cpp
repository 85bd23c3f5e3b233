#include "core/rutinas_ventanas.h"

#include "core/en_proceso.h"
#include "platform/ui/dialogos_guion.h"
#include "platform/ui/pantalla.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class ConPantalla {
public:
    explicit ConPantalla(QSize twips) { Pantalla::Fijar(twips); }
    ~ConPantalla() { Pantalla::Fijar(QSize()); }
};

} // namespace

TEST(CentrarFormulario, SoloEnPantallasAltas) {
    struct Caso {
        QSize pantalla; // twips
        int vertical;
        int horizontal;
        QPoint posicion; // pixels
    };
    const Caso casos[] = {
        {QSize(12000, 9000), 0, 0, QPoint(200, 150)},
        {QSize(12000, 9000), 150, -300, QPoint(180, 160)},
        {QSize(12000, 8000), 0, 0, QPoint(7, 7)}, // 8000 twips or less: left where it was
        {QSize(15360, 11520), 0, 0, QPoint(312, 234)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pantalla.height());
        const ConPantalla pantalla(c.pantalla);
        QWidget ventana;
        ventana.resize(400, 300);
        ventana.move(7, 7);
        CentrarFormulario(&ventana, c.vertical, c.horizontal);
        EXPECT_EQ(ventana.pos(), c.posicion);
    }
}

TEST(MostrarEnProceso, UnaVentanaQueNoBloquea) {
    EnProceso* ventana = MostrarEnProceso();
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_FALSE(ventana->isModal());
    EXPECT_EQ(ventana->LbMsg()->text(), QStringLiteral("En proceso ..."));
    EXPECT_TRUE(ventana->windowTitle().isEmpty());

    // A caller writes its caption; the next call clears it and reuses the same window.
    ventana->setWindowTitle(QStringLiteral("Listado del diario"));
    EXPECT_EQ(MostrarEnProceso(), ventana);
    EXPECT_TRUE(ventana->windowTitle().isEmpty());

    EnProceso::Descargar();
    EXPECT_EQ(EnProceso::Cargado(), nullptr);
    EnProceso::Descargar(); // nothing loaded: nothing to do
}

// "&Cancelar" shows only for a task that can stop; pressing it marks the window, and the next
// task that allows it starts unmarked.
TEST(MostrarEnProceso, CancelarMarcaLaVentana) {
    EnProceso* ventana = MostrarEnProceso();
    ASSERT_NE(ventana, nullptr);
    EXPECT_FALSE(ventana->CmCancelar()->isVisible());
    ventana->permitirCancelar(true);
    EXPECT_TRUE(ventana->CmCancelar()->isVisible());
    EXPECT_FALSE(ventana->cancelado());
    QTest::mouseClick(ventana->CmCancelar(), Qt::LeftButton);
    EXPECT_TRUE(ventana->cancelado());
    ventana->permitirCancelar(false);
    EXPECT_FALSE(ventana->cancelado());
    EXPECT_FALSE(ventana->CmCancelar()->isVisible());
    EnProceso::Descargar();
}

// The wait lets window events run and lasts at least what was asked.
TEST(Esperar, AtiendeEventos) {
    bool atendido = false;
    QTimer::singleShot(0, [&] { atendido = true; });
    QElapsedTimer reloj;
    reloj.start();
    Esperar(0.05);
    EXPECT_GE(reloj.elapsed(), 50);
    EXPECT_TRUE(atendido);
}

TEST(OpcionNoDisponible, AvisaConElPunteroNormal) {
    Dialogos::Guion guion;
    PunteroEspera espera;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    OpcionNoDisponible();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(guion.mostrados().size(), 1);
    EXPECT_EQ(guion.mostrados()[0].texto,
              QStringLiteral("La opción no está disponible en esta versión hasta la aprobación "
                             "del modelo."));
    EXPECT_EQ(guion.mostrados()[0].estilo,
              Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion);
}
