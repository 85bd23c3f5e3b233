#pragma once

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

// The tool windows a field opens: the calculator on a numeric field (F4) and the telephone dialer
// on a telephone field. The windows themselves are installed at start-up; until then the fields
// simply do not open them.

// Shows the calculator modally on a starting value: the result, or nothing when cancelled.
using FuncionCalculadora = std::function<std::optional<double>(double inicial)>;
void InstalarCalculadora(FuncionCalculadora calculadora);

// Shows the dialer modally with the number to call.
using FuncionTelefono = std::function<void(const QString& numero)>;
void InstalarTelefono(FuncionTelefono telefono);

// Opens the calculator on the box's value (0 when it is not a number), the box in light green
// meanwhile, and puts the result into the box. A negative result for a field that takes none is
// refused with a notice and the box keeps its text; a cancelled calculator changes nothing.
void CalculadoraCampo(QLineEdit* campo, bool negativos);

// Opens the dialer on the number, without the blanks at both ends.
void LlamarTelefono(const QString& numero);
