#pragma once

#include <QSize>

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
