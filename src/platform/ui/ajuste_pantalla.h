#pragma once

class QScrollArea;
class QWidget;

// A window larger than the room the screen leaves it (Pantalla::Disponible, less its frame)
// keeps its controls where they are, inside a scroll area that takes the room there is; a window
// that fits is left as it is. Call it once the window's controls are made: the check runs each
// time the window is shown, after its layout has given it its size.
void AjustarAPantalla(QWidget* ventana);

// The scroll area the window's controls were moved into, or nullptr while the window fits.
QScrollArea* AreaDePantalla(const QWidget* ventana);
