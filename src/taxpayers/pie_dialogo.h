#pragma once

#include <array>
#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;

// The foot of a card's dialog: "&Aceptar" (botones[1]) runs aceptar, "&Salir" (botones[0])
// rejects. Neither is a default button, so Enter in a field presses neither.
QHBoxLayout* PieAceptarSalir(QDialog* dialogo, std::array<QPushButton*, 2>& botones,
                             std::function<void()> aceptar);
