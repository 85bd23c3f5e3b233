#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// The screen's size in twips (15 to the pixel), as the windows that centre or check it read it.
// Tests fix it.
namespace Pantalla {

QSize TamanoTwips();
inline int AnchoTwips() {
    return TamanoTwips().width();
}
inline int AltoTwips() {
    return TamanoTwips().height();
}

// Fixes the size answered from now on; an empty size goes back to the real screen.
void Fijar(QSize twips);

// The part of the screen a window may take, in pixels: the screen without the desktop's panels,
// or the whole fixed size.
QRect Disponible();

// What a window's frame and title bar take at least, where the desktop has not said yet.
inline constexpr QMargins kMarcoMinimo(4, 30, 4, 4);
// The frame of a top-level window: what its desktop says, and never less than kMarcoMinimo.
QMargins Marco(const QWidget* ventana);

// The width a window needs for its title bar to show the whole title: the text in the
// application's font (title bars often draw it bold and a little larger) with the room of the
// window's icon and its buttons.
int AnchoTitulo(const QString& titulo);

// The inside of the largest window the program lays out: what a 1280 x 800 screen leaves once
// a desktop panel and the window's frame and title bar are taken.
inline constexpr QSize kInteriorMaximo(1264, 720);

} // namespace Pantalla

// Only on a screen taller than 8000 twips: moves the window to the centre of the screen, shifted
// by the offsets (twips). On a lower screen the window stays where it is.
void CentrarFormulario(QWidget* ventana, int vertical = 0, int horizontal = 0);
