#pragma once

#include "platform/error_sistema.h"

// The runtime faults a box definition can meet (a reference outside the loaded form, a text that
// is not a number, an amount too large for money), numbered as the error reporter knows them.
namespace ErroresImpreso {
inline constexpr long LlamadaNoValida = 5;
inline constexpr long Desbordamiento = 6;
inline constexpr long Subindice = 9;
inline constexpr long TiposNoCoinciden = 13;
} // namespace ErroresImpreso

ErrorSistema ErrorImpreso(long numero);
