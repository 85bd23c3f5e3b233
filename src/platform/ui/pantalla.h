#pragma once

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

} // namespace Pantalla

// Only on a screen taller than 8000 twips: moves the window to the centre of the screen, shifted
// by the offsets (twips). On a lower screen the window stays where it is.
void CentrarFormulario(QWidget* ventana, int vertical = 0, int horizontal = 0);
