#pragma once

class QBoxLayout;
class QPushButton;
class QWidget;

// A command button of a dialog's strip, added to fila: named CmOp<indice> with that control
// index, and no default button, so Enter in a field presses none.
QPushButton* CrearBotonOp(QWidget* ventana, QBoxLayout* fila, const char* texto, int indice);
