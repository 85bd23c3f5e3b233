#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Each system colour and the palette entry that plays its part.
struct ColorDelSistema {
    int indice;
    QPalette::ColorGroup grupo;
    QPalette::ColorRole papel;
};
constexpr ColorDelSistema ColoresDelSistema[] = {
    {4, QPalette::Active, QPalette::Window},            // menu background
    {5, QPalette::Active, QPalette::Base},              // window background
    {7, QPalette::Active, QPalette::WindowText},        // menu text
    {8, QPalette::Active, QPalette::Text},              // window text
    {13, QPalette::Active, QPalette::Highlight},
    {14, QPalette::Active, QPalette::HighlightedText},
    {15, QPalette::Active, QPalette::Button},           // button face
    {16, QPalette::Active, QPalette::Dark},             // button shadow
    {17, QPalette::Disabled, QPalette::Text},           // gray text
    {18, QPalette::Active, QPalette::ButtonText},
    {20, QPalette::Active, QPalette::Light},            // button highlight
    {21, QPalette::Active, QPalette::Shadow},           // 3-D dark shadow
    {22, QPalette::Active, QPalette::Midlight},         // 3-D light
    {23, QPalette::Active, QPalette::ToolTipText},      // info text
    {24, QPalette::Active, QPalette::ToolTipBase},      // info background
};

} // namespace

int TwipsAPixeles(int twips) {
    const int mitad = TwipsPorPixel / 2;
    return twips >= 0 ? (twips + mitad) / TwipsPorPixel : -((-twips + mitad) / TwipsPorPixel);
}

int PixelesATwips(int pixeles) {
    return pixeles * TwipsPorPixel;
}

QPoint TwipsAPixeles(QPoint twips) {
    return {TwipsAPixeles(twips.x()), TwipsAPixeles(twips.y())};
}

QSize TwipsAPixeles(QSize twips) {
    return {TwipsAPixeles(twips.width()), TwipsAPixeles(twips.height())};
}

// Each measure on its own, as the windows set Left, Top, Width and Height.
QRect TwipsAPixeles(const QRect& twips) {
    return {TwipsAPixeles(twips.topLeft()), TwipsAPixeles(twips.size())};
}

QSize PixelesATwips(QSize pixeles) {
    return pixeles * TwipsPorPixel;
}

QColor ColorDesdeBgr(quint32 bgr) {
    if (bgr & 0x80000000u) {
        const int indice = static_cast<int>(bgr & 0xFF);
        const QPalette paleta = QGuiApplication::palette();
        for (const ColorDelSistema& c : ColoresDelSistema) {
            if (c.indice == indice)
                return paleta.color(c.grupo, c.papel);
        }
        // Any other system colour: the ordinary background rather than an invalid colour.
        return paleta.color(QPalette::Active, QPalette::Window);
    }
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

quint32 BgrDesdeColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<quint32>(rgb.red()) | static_cast<quint32>(rgb.green()) << 8 |
           static_cast<quint32>(rgb.blue()) << 16;
}
