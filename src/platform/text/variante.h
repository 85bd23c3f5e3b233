#pragma once

#include <QVariant>

// Whether a value holds a plain number of any width (an integer or a floating-point number; not
// an amount, a Yes/No or a text), as the runtime's numeric variants did.
bool EsVarianteNumerica(const QVariant& valor);
