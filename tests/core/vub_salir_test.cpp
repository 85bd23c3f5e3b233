#include "core/globales.h"
#include "core/vub_salir.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace vub_salir {

// The exit question takes its letter as every question does: "s" or "n", alone, in capitals or
// with Alt, answers at once (the window is gone as the key returns), as Enter ("Sí") and Esc
// ("No") do; another letter answers nothing.
TEST(VubSalir, SeRespondePorSuLetra) {
    enum class Queda { Abierta, Sale, Sigue };
    struct Caso {
        const char* nombre;
        Qt::Key tecla;
        Qt::KeyboardModifiers estado;
        Queda queda;
    };
    const Caso casos[] = {
        {"s", Qt::Key_S, Qt::NoModifier, Queda::Sale},
        {"S", Qt::Key_S, Qt::ShiftModifier, Queda::Sale},
        {"Alt+S", Qt::Key_S, Qt::AltModifier, Queda::Sale},
        {"Intro", Qt::Key_Return, Qt::NoModifier, Queda::Sale},
        {"n", Qt::Key_N, Qt::NoModifier, Queda::Sigue},
        {"N", Qt::Key_N, Qt::ShiftModifier, Queda::Sigue},
        {"Alt+N", Qt::Key_N, Qt::AltModifier, Queda::Sigue},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, Queda::Sigue},
        {"x", Qt::Key_X, Qt::NoModifier, Queda::Abierta},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        VubSalir salir;
        salir.show();
        salir.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&salir));
        ResultadoTabla = QStringLiteral("?");
        // The key goes where a person's goes: to the button with the focus, and on to the window.
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : &salir, c.tecla, c.estado);
        EXPECT_EQ(salir.isVisible(), c.queda == Queda::Abierta);
        if (c.queda == Queda::Abierta) {
            EXPECT_EQ(ResultadoTabla, QStringLiteral("?"));
            continue;
        }
        EXPECT_EQ(salir.result(), c.queda == Queda::Sale ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(ResultadoTabla, c.queda == Queda::Sale ? QString() : QStringLiteral("No"));
    }
    ResultadoTabla.clear();
}

} // namespace vub_salir
