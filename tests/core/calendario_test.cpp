#include "core/calendario.h"

#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

bool Bordeado(const QLabel* dia) {
    return dia->frameShape() == QFrame::Box;
}

void PonerPorcentajes(Calendario& ventana, const QStringList& textos) {
    for (int i = 0; i < 7; ++i)
        ventana.Cmp(i)->setText(textos.value(i));
}

} // namespace

// A kept list borders its days only; clicks toggle days; the percentages must add up to 100
// before "&Aceptar" hands the list and the shares back.
TEST(Calendario, MarcaDiasYAcepta) {
    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("La suma de porcentajes ha de ser el 100%"),
                    {.titulo = QStringLiteral("Información")});
    Calendario ventana;
    ventana.setTag(QStringLiteral("0101,0601,"));
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    EXPECT_TRUE(Bordeado(ventana.Dias(0, 1)));
    EXPECT_TRUE(Bordeado(ventana.Dias(0, 6)));
    EXPECT_FALSE(Bordeado(ventana.Dias(0, 3))); // a Sunday
    EXPECT_NE(ventana.Dias(1, 29), nullptr);
    EXPECT_EQ(ventana.Dias(1, 30), nullptr);
    EXPECT_EQ(ventana.Dias(1, 1)->x(), ventana.Dias(1, 8)->x()); // Mondays, first column

    QTest::mouseClick(ventana.Dias(0, 6), Qt::LeftButton);
    EXPECT_FALSE(Bordeado(ventana.Dias(0, 6)));
    QTest::mouseClick(ventana.Dias(0, 6), Qt::LeftButton);
    EXPECT_TRUE(Bordeado(ventana.Dias(0, 6)));
    QTest::mouseClick(ventana.Dias(1, 29), Qt::LeftButton);

    PonerPorcentajes(ventana, {"50", "40"});
    ventana.CmOp(1)->click();
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_FALSE(ventana.HayCambios);

    // Typed: "." is the comma and the sign key does nothing; leaving shows two decimals.
    ventana.Cmp(1)->setFocus();
    ventana.Cmp(1)->clear();
    QTest::keyClicks(ventana.Cmp(1), QStringLiteral("40-.5"));
    EXPECT_EQ(ventana.Cmp(1)->text(), QStringLiteral("40,5"));
    ventana.Cmp(2)->setFocus();
    EXPECT_EQ(ventana.Cmp(1)->text(), QStringLiteral("40,50"));
    ventana.Cmp(2)->setText(QStringLiteral("9,50"));
    ventana.CmOp(1)->click();
    EXPECT_TRUE(guion.agotado());
    EXPECT_TRUE(ventana.HayCambios);
    EXPECT_EQ(ventana.result(), QDialog::Accepted);
    EXPECT_EQ(ventana.Fiestas, QStringLiteral("0101,0601,2902,"));
    EXPECT_EQ(ventana.Porcentajes[0], Importe::desdeEntero(50));
    EXPECT_EQ(ventana.Porcentajes[1], Importe::desdeCentimos(4050));
    EXPECT_EQ(ventana.Porcentajes[2], Importe::desdeCentimos(950));
    EXPECT_EQ(ventana.Porcentajes[6], Importe());
}

// With no list every Sunday is bordered; "&Salir" leaves the opener's data as it was, all
// empty percentages are refused with the zero message.
TEST(Calendario, SinListaYSalir) {
    QString fiestas;
    std::array<Importe, 7> porcentajes{};
    porcentajes[0] = Importe::desdeEntero(100);
    QTimer::singleShot(0, [] {
        auto* ventana = qobject_cast<Calendario*>(QApplication::activeModalWidget());
        ASSERT_NE(ventana, nullptr);
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Calendario de 0001"));
        EXPECT_EQ(ventana->Cmp(0)->text(), QStringLiteral("100,00"));
        EXPECT_TRUE(Bordeado(ventana->Dias(0, 3)));
        EXPECT_TRUE(Bordeado(ventana->Dias(11, 25)));
        EXPECT_FALSE(Bordeado(ventana->Dias(0, 1)));
        QTest::mouseClick(ventana->Dias(0, 1), Qt::LeftButton);
        ventana->CmOp(0)->click();
    });
    EXPECT_FALSE(Calendario::Editar(fiestas, porcentajes, QStringLiteral(" de 0001")));
    EXPECT_TRUE(fiestas.isEmpty());
    EXPECT_EQ(porcentajes[0], Importe::desdeEntero(100));

    Dialogos::Guion guion;
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("La suma de porcentajes no puede ser cero."),
                    {.titulo = QStringLiteral("Información")});
    Calendario ventana;
    ventana.show();
    PonerPorcentajes(ventana, {});
    ventana.CmOp(1)->click();
    EXPECT_TRUE(guion.agotado());
    EXPECT_FALSE(ventana.HayCambios);
    ventana.CmOp(1)->setFocus();
    PonerPorcentajes(ventana, {"20", "20", "20", "20", "20"});
    ventana.CmOp(1)->click();
    EXPECT_EQ(ventana.Fiestas.count(u','), 52);
}
