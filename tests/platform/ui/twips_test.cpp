#include "platform/ui/twips.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

TEST(Twips, APixelesAlMasCercano) {
    struct Caso { int twips; int pixeles; };
    const Caso casos[] = {
        {0, 0}, {7, 0}, {8, 1}, {15, 1}, {22, 1}, {23, 2}, {3555, 237}, {1170, 78},
        {-7, 0}, {-8, -1}, {-3555, -237},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(TwipsAPixeles(c.twips), c.pixeles);
    }
    EXPECT_EQ(PixelesATwips(237), 3555);
    EXPECT_EQ(PixelesATwips(QSize(800, 600)), QSize(12000, 9000));
    // Each measure rounds on its own, as the windows set them: a width of 8 twips is one pixel
    // even where the right edge would round down onto the left one.
    EXPECT_EQ(TwipsAPixeles(QRect(8, 22, 8, 1170)), QRect(1, 1, 1, 78));
}

TEST(Twips, ColoresBgr) {
    struct Caso { quint32 bgr; int rojo, verde, azul; };
    const Caso casos[] = {
        {0x00D5EEFC, 0xFC, 0xEE, 0xD5}, // the progress window's background
        {0x00404040, 0x40, 0x40, 0x40},
        {12648384, 0xC0, 0xFF, 0xC0},   // light green
        {0x000000FF, 0xFF, 0, 0},
        {0x00FF0000, 0, 0, 0xFF},
        {0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bgr);
        EXPECT_EQ(ColorDesdeBgr(c.bgr), QColor(c.rojo, c.verde, c.azul));
        EXPECT_EQ(BgrDesdeColor(QColor(c.rojo, c.verde, c.azul)), c.bgr);
    }
}

// The system colours follow the application's palette, whatever it is.
TEST(Twips, ColoresDelSistema) {
    const QPalette anterior = QApplication::palette();
    QPalette paleta;
    struct Caso { quint32 bgr; QPalette::ColorGroup grupo; QPalette::ColorRole papel; };
    const Caso casos[] = {
        {ColorSistema::FondoVentana, QPalette::Active, QPalette::Base},
        {ColorSistema::TextoVentana, QPalette::Active, QPalette::Text},
        {ColorSistema::CaraBoton, QPalette::Active, QPalette::Button},
        {ColorSistema::TextoBoton, QPalette::Active, QPalette::ButtonText},
        {ColorSistema::Resaltado, QPalette::Active, QPalette::Highlight},
        {ColorSistema::TextoResaltado, QPalette::Active, QPalette::HighlightedText},
        {ColorSistema::TextoGris, QPalette::Disabled, QPalette::Text},
        {ColorSistema::FondoInformacion, QPalette::Active, QPalette::ToolTipBase},
    };
    int n = 0;
    for (const auto& c : casos)
        paleta.setColor(c.grupo, c.papel, QColor(10 + n++, 20, 30));
    QApplication::setPalette(paleta);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bgr);
        EXPECT_EQ(ColorDesdeBgr(c.bgr), paleta.color(c.grupo, c.papel));
    }
    QApplication::setPalette(anterior);
}
