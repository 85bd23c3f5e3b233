#pragma once

#include <QPixmap>

class QLabel;

// The main window's store of button pictures, which the record windows take theirs from: the
// navigation buttons (0 first, 1 previous, 2 search, 3 next, 4 last), the operation buttons (0
// leave, 1 delete, 2 save, 3 new, 4 card, 5 notes, 6 regularise), the picture of a switched-off
// button and the help marker. An index outside the store gives an empty picture.
QPixmap ImagenMov(int indice);
QPixmap ImagenOp(int indice);
QPixmap ImagenDesactivo();
QPixmap ImagenInfo();

// A button: the click label laid over its picture, 570 twips square and without caption.
void CubrirBoton(QLabel* etiqueta, const QLabel* imagen);

// The two buttons of the notes window: leave (ImOp(0) with the leave picture) and accept
// (ImOp(1) with the save picture), each with its click label over it.
void CargarBotoneraNotas(QLabel* imOp0, QLabel* imOp1, QLabel* lbOp0, QLabel* lbOp1);
