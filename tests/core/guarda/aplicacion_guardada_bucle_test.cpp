#include "core/aplicacion_guardada.h"

#include "core/informador_errores.h"
#include "core/instalacion_prueba.h"
#include "platform/error_sistema.h"
#include "platform/ui/dialogos_guion.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Dialogos::Respuesta;

class BucleGuardado : public ::testing::Test {
protected:
    BucleGuardado() : anterior_(InformadorErroresActual()) { InstalarInformadorErrores(&informador_); }
    ~BucleGuardado() override { InstalarInformadorErrores(anterior_); }

    // Whether an event posted now is still handled by the event loop.
    static bool ElBucleSigue() {
        bool atendido = false;
        QTimer::singleShot(0, [&] { atendido = true; });
        return QTest::qWaitFor([&] { return atendido; });
    }

    Dialogos::Guion guion;

private:
    InformadorInteractivo informador_;
    InformadorErrores* anterior_;
};

// A button whose slot fails, connected as the windows connect their actions: the click shows the
// error window, and the window and the event loop go on; the next click is handled too.
TEST_F(BucleGuardado, ElClicQueFallaMuestraLaVentanaDeError) {
    ASSERT_NE(dynamic_cast<AplicacionGuardada*>(QCoreApplication::instance()), nullptr);
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("Principal"));
    auto* boton = new QPushButton(QStringLiteral("Abrir"), &ventana);
    boton->setObjectName(QStringLiteral("LbOp(2)"));
    int clics = 0;
    ConectarGuardado(boton, &QPushButton::clicked, &ventana, [&] {
        ++clics;
        throw ErrorSistema(3044, QStringLiteral("'/no/existe' no es una ruta válida."));
    });
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        QStringList mostrada;
        {
            AlAbrirse<PresentarError> error(
                [&](PresentarError& e) { mostrada = LeerYCerrarVentanaError(e); });
            QTest::mouseClick(boton, Qt::LeftButton);
        }
        EXPECT_EQ(clics, vez);
        EXPECT_EQ(mostrada.mid(2), QStringList({"Principal", "LbOp(2)", "3044",
                                                "'/no/existe' no es una ruta válida."}));
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_TRUE(ElBucleSigue());
    }
    EXPECT_TRUE(guion.mostrados().isEmpty());
}

// A timer's slot that meets a locked table inside the event loop: the question is asked, and the
// loop goes on to the events after it.
TEST_F(BucleGuardado, ElTemporizadorQueFallaNoDetieneElBucle) {
    bool despues = false;
    QTimer::singleShot(0, [] {
        throw ErrorSistema(3260, QStringLiteral("No se pudo leer; bloqueado actualmente."));
    });
    QTimer::singleShot(0, [&] { despues = true; });
    guion.responder(Respuesta::Cancelar, QStringLiteral("Fichero bloqueado(a) en estos momentos."));
    EXPECT_TRUE(QTest::qWaitFor([&] { return despues; }));
    ASSERT_EQ(guion.mostrados().size(), 1);
    EXPECT_EQ(guion.mostrados()[0].texto, QStringLiteral("Fichero bloqueado(a) en estos momentos."));
    EXPECT_EQ(guion.mostrados()[0].titulo, QStringLiteral("Información"));
    EXPECT_TRUE(guion.agotado());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    AplicacionGuardada app(argc, argv);
    return RUN_ALL_TESTS();
}
