#include "maintenance/brw_llamada.h"

#include "maintenance/ventana_registro.h"

QString BrwLlamada(const PeticionBrw& /*peticion*/) {
    // The browse grid window comes with its own file; until then no browse has rows.
    return QString();
}

QString LlamarBrw(const PeticionBrw& peticion) {
    if (Servicios().brwLlamada)
        return Servicios().brwLlamada(peticion);
    return BrwLlamada(peticion);
}
