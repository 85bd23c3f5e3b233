#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

// Window measures in twips (1/1440 inch, 15 to the pixel at the screen's 96 dots per inch), as
// the program's windows are laid out, and colours as the program writes them.

inline constexpr int TwipsPorPixel = 15;

// To the nearest pixel, halves away from zero.
int TwipsAPixeles(int twips);
int PixelesATwips(int pixeles);
QPoint TwipsAPixeles(QPoint twips);
QSize TwipsAPixeles(QSize twips);
QRect TwipsAPixeles(const QRect& twips);
QSize PixelesATwips(QSize pixeles);

// A colour as a long 0x00BBGGRR (&H00D5EEFC& is red 0xFC, green 0xEE, blue 0xD5). With the high
// bit set, the low byte is a system colour, answered from the application's palette.
QColor ColorDesdeBgr(quint32 bgr);
quint32 BgrDesdeColor(const QColor& color);

namespace ColorSistema {
inline constexpr quint32 FondoVentana = 0x80000005;
inline constexpr quint32 TextoVentana = 0x80000008;
inline constexpr quint32 Resaltado = 0x8000000D;
inline constexpr quint32 TextoResaltado = 0x8000000E;
inline constexpr quint32 CaraBoton = 0x8000000F;
inline constexpr quint32 TextoGris = 0x80000011;
inline constexpr quint32 TextoBoton = 0x80000012;
inline constexpr quint32 FondoInformacion = 0x80000018;
} // namespace ColorSistema
