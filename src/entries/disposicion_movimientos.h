#pragma once

#include "entries/campos_movimiento.h"

#include <array>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

// Lays the entry window's fields out in its five sections ("&Datos Identificativos",
// "&Movimiento", "&Cliente / Proveedor", "&Factura" with the three VAT lines, "C&riterio de
// caja"), each field beside its caption and as wide as its format, into raiz. The fields were
// made in their tab order, which the layout leaves as it is. anoFactura stands right after the
// invoice date.
void DisponerCamposMov(QWidget* ventana, QBoxLayout* raiz,
                       const std::array<QLineEdit*, kCamposMov>& campos, QLabel* anoFactura);
