#include "core/euro.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

// Pesetas are chosen at start and the euros follow each key; choosing euros resets both boxes
// and the pesetas follow; the box computed is shown whole, however long.
TEST(Euro, ConvierteAlTeclear) {
    Euro ventana;
    ventana.show();
    EXPECT_TRUE(ventana.Op(0)->isChecked());
    EXPECT_TRUE(ventana.Cmp(0)->isEnabled());
    EXPECT_FALSE(ventana.Cmp(1)->isEnabled());
    EXPECT_EQ(ventana.Cmp(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(ventana.Cmp(1)->text(), QStringLiteral("0,00"));

    ventana.Cmp(0)->clear();
    QTest::keyClicks(ventana.Cmp(0), QStringLiteral("1a.000"));
    EXPECT_EQ(ventana.Cmp(0)->text(), QStringLiteral("1000"));
    EXPECT_EQ(ventana.Cmp(1)->text(), QStringLiteral("6,01"));
    ventana.Cmp(0)->setText(QStringLiteral("999999999999"));
    EXPECT_EQ(ventana.Cmp(1)->text(), QStringLiteral("6.010.121.043,83"));

    ventana.Op(1)->click();
    EXPECT_EQ(ventana.Cmp(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(ventana.Cmp(1)->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(ventana.Cmp(0)->isEnabled());
    ventana.Cmp(1)->clear();
    QTest::keyClicks(ventana.Cmp(1), QStringLiteral("0.5"));
    EXPECT_EQ(ventana.Cmp(1)->text(), QStringLiteral("0,5"));
    EXPECT_EQ(ventana.Cmp(0)->text(), QStringLiteral("83"));
    ventana.Cmp(1)->setText(QStringLiteral("1"));
    EXPECT_EQ(ventana.Cmp(0)->text(), QStringLiteral("166"));

    ventana.Op(0)->click();
    EXPECT_EQ(ventana.Cmp(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(ventana.Cmp(1)->text(), QStringLiteral("0,00"));
}

// The reference table shows each note and coin in pesetas as the conversion gives them.
TEST(Euro, TablaDeReferencia) {
    Euro ventana;
    QStringList pesetas;
    for (const QLabel* fila : ventana.Referencias())
        pesetas.append(fila->text().section(u'=', 1).trimmed());
    EXPECT_EQ(pesetas,
              QStringList({"83.193 ptas", "33.277 ptas", "16.639 ptas", "8.319 ptas", "3.328 ptas",
                           "1.664 ptas", "832 ptas", "333 ptas", "166 ptas", "83 ptas", "33 ptas",
                           "17 ptas", "8 ptas", "3 ptas", "2 ptas"}));
    EXPECT_EQ(ventana.Referencias().first()->text().simplified(),
              QStringLiteral("500 € = 83.193 ptas"));
}
