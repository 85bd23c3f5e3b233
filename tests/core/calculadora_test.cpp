#include "core/calculadora.h"

#include "core/globales.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Keys typed on the window press its buttons; "V" brings the field's value with its decimals and
// Enter answers the result in ValorBrw.
TEST(Calculadora, TecladoYAceptar) {
    ValorBrw.clear();
    Calculadora ventana(QStringLiteral("12,5"));
    ventana.show();
    EXPECT_EQ(ventana.Readout()->text(), QStringLiteral("0,"));
    QTest::keyClicks(&ventana, QStringLiteral("v"));
    EXPECT_EQ(ventana.Readout()->text(), QStringLiteral("12,5"));
    QTest::keyClicks(&ventana, QStringLiteral("x2+1"));
    EXPECT_EQ(ventana.Readout()->text(), QStringLiteral("1,"));
    QTest::keyClick(&ventana, Qt::Key_Return);
    EXPECT_EQ(ventana.result(), QDialog::Accepted);
    EXPECT_EQ(ValorBrw.toString(), QStringLiteral("26"));
}

// Without a field: nothing to bring nor to accept; Enter and Insert do nothing, Esc cancels.
TEST(Calculadora, SinCampoSoloCancela) {
    ValorBrw.clear();
    Calculadora ventana;
    ventana.show();
    EXPECT_FALSE(ventana.CmOp(0)->isEnabled());
    EXPECT_FALSE(ventana.BotonDe(EstadoCalculadora::Boton::Importar)->isEnabled());
    QTest::keyClicks(&ventana, QStringLiteral("5v"));
    QTest::keyClick(&ventana, Qt::Key_Return);
    QTest::keyClick(&ventana, Qt::Key_Insert);
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(ventana.Readout()->text(), QStringLiteral("5,"));
    QTest::keyClick(&ventana, Qt::Key_Escape);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(ValorBrw.toString(), QStringLiteral("*"));
}

// A division by zero is told, titled with the window's caption, and the display keeps 7.
TEST(Calculadora, DivisionPorCero) {
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("No se puede dividir por cero."));
    Calculadora ventana(QStringLiteral("0"));
    ventana.show();
    for (const auto boton : {EstadoCalculadora::Boton::N7, EstadoCalculadora::Boton::Dividir,
                             EstadoCalculadora::Boton::N0, EstadoCalculadora::Boton::Igual})
        ventana.BotonDe(boton)->click();
    EXPECT_TRUE(guion.agotado());
    ASSERT_EQ(guion.mostrados().size(), 1);
    EXPECT_EQ(guion.mostrados().first().titulo, ventana.windowTitle());
    EXPECT_EQ(guion.mostrados().first().estilo,
              Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion);
    EXPECT_EQ(ventana.Readout()->text(), QStringLiteral("7"));
}

// Shown modally on a field's value, as F4 opens it: the accepted result, or nothing.
TEST(Calculadora, MostrarSobreUnCampo) {
    QTimer::singleShot(0, [] {
        auto* ventana = qobject_cast<Calculadora*>(QApplication::activeModalWidget());
        ASSERT_NE(ventana, nullptr);
        QTest::keyClicks(ventana, QStringLiteral("v-0.25"));
        ventana->CmOp(0)->click();
    });
    EXPECT_EQ(Calculadora::Mostrar(3.5), std::optional<double>(3.25));

    QTimer::singleShot(0, [] {
        auto* ventana = qobject_cast<Calculadora*>(QApplication::activeModalWidget());
        ASSERT_NE(ventana, nullptr);
        QTest::keyClicks(ventana, QStringLiteral("9"));
        ventana->CmOp(1)->click();
    });
    EXPECT_EQ(Calculadora::Mostrar(3.5), std::nullopt);
}
