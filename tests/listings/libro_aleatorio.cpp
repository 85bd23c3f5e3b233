/*
 * Registers one EspacioDePrueba as a global gtest environment for these tests.
 */
#include "libro_aleatorio.h"

namespace libros_aleatorios {

[[maybe_unused]] const auto* const kEspacioLibrosAleatorios =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

} // namespace libros_aleatorios
