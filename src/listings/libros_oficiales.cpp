#include "listings/libros_oficiales.h"

#include "core/opciones.h"
#include "listings/libro_iva.h"

void RegistrarLibrosOficiales() {
    Opciones::Registrar(QStringLiteral("ListadoLibroRegistro"),
                        [](const Apertura&) { ListadoLibroRegistro(); });
}
