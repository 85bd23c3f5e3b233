#include "maintenance/brw_llamada.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/definiciones_brw.h"
#include "maintenance/ventana_registro.h"
#include "platform/ui/dialogos.h"

#include <memory>

namespace {

const BaseDatos& BaseDe(BaseBrw base) {
    switch (base) {
    case BaseBrw::General:
        return DbGeneral;
    case BaseBrw::Legal:
        return DbLegal;
    case BaseBrw::Datos:
        break;
    }
    return DbDatos;
}

// The row the browse opens on; -1 for none found (the last row is then current).
long FilaApertura(BrwMnt& ventana, const DefinicionBrw& d, const PeticionBrw& p) {
    const QString desde = QStringLiteral(">=");
    switch (d.apertura) {
    case AperturaBrw::Primera:
        return 0;
    case AperturaBrw::CodigoDesde:
        if (p.codigo.isEmpty())
            return 0;
        return ventana.modelo().buscar({{QStringLiteral("Codigo"), desde, p.codigo}});
    case AperturaBrw::EpigrafeDesde:
        if (p.epigrafe.isEmpty())
            return 0;
        return ventana.modelo().buscar({{QStringLiteral("Epigrafe"), desde, p.epigrafe}});
    case AperturaBrw::TipoYEpigrafeDesde:
        if (p.epigrafe.isEmpty())
            return 0;
        return ventana.modelo().buscar({{QStringLiteral("Tipo"), QStringLiteral("="), p.tipoActividad},
                                        {QStringLiteral("Epigrafe"), desde, p.epigrafe}});
    }
    return 0;
}

} // namespace

RespuestaBrw BrwLlamada(const PeticionBrw& peticion) {
    PunteroEspera espera;
    const std::optional<DefinicionBrw> definicion = DefinicionDeBrw(peticion.nombre);
    if (!definicion) {
        PunteroPorDefecto();
        Dialogos::Mensaje(peticion.nombre + QStringLiteral(" no tiene definido el Brw"));
        return {};
    }
    const DefinicionBrw& d = *definicion;
    std::unique_ptr<BrwMnt> ventana;
    try {
        ventana = std::make_unique<BrwMnt>();
        ventana->ponerNombre(d.nombre);
        ventana->ponerClaveCompleta(peticion.claveCompleta && EsBrwLegal(d.nombre));
        ventana->ponerColumnas(d.columnas);
        ventana->ponerOrigen(BaseDe(d.base), d.origen,
                             d.porCodigo ? QVariantList{peticion.codigo} : QVariantList());
        ventana->setWindowTitle(d.titulo);
        ventana->dimensionar();
    } catch (const ErrorSistema& e) {
        PunteroPorDefecto();
        TratarError(QStringLiteral("Rutinas de Mantenimiento"), QStringLiteral("BrwLlamada%()"), e);
        return {};
    }
    if (ventana->modelo().rowCount() == 0) {
        PunteroPorDefecto();
        Dialogos::Mensaje(QStringLiteral("No existe información a presentar."),
                          Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                          QStringLiteral("Buscar"));
        return {};
    }
    try {
        const long fila = FilaApertura(*ventana, d, peticion);
        ventana->situar(fila >= 0 ? fila : ventana->modelo().rowCount() - 1);
    } catch (...) {
        // The browse opens on its first row.
    }
    PunteroPorDefecto();
    ventana->exec();
    const RespuestaBrw respuesta(CamposValorBrw());
    ValorBrw = QVariant();
    return respuesta;
}

RespuestaBrw LlamarBrw(const PeticionBrw& peticion) {
    if (Servicios().brwLlamada)
        return Servicios().brwLlamada(peticion);
    return BrwLlamada(peticion);
}
