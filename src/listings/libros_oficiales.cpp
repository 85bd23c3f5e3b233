#include "listings/libros_oficiales.h"

#include "core/opciones.h"
#include "listings/libro_diario.h"
#include "listings/libro_iva.h"
#include "listings/libro_suplidos.h"
#include "listings/libro_ventas.h"

void RegistrarLibrosOficiales() {
    Opciones::Registrar(QStringLiteral("ListadoLibroRegistro"),
                        [](const Apertura&) { ListadoLibroRegistro(); });
    Opciones::Registrar(QStringLiteral("ListadoVentasCompras"),
                        [](const Apertura&) { ListadoVentasCompras(); });
    Opciones::Registrar(QStringLiteral("ListadoDiario"), [](const Apertura&) { ListadoDiario(); });
    // "Suplidos" passes the class "S", "Provisiones" "P".
    Opciones::Registrar(QStringLiteral("ListadoSuplidosFondos"),
                        [](const Apertura& a) { ListadoSuplidosFondos(a.parametros); });
}
