/*
 * Lists municipalities by postal code, each answer carrying its province's name. The constructor
 * loads the national file, and alActivar replaces it with the Canary file only when the Tag is
 * "IGIC". The province names are read from PROVINCIAS.TAB in the year's folder and handed to
 * RespuestaMunicipio with each chosen line.
 */
#include "maintenance/tipo_muni.h"

#include "core/globales.h"
#include "core/propiedades_control.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_ventanas.h"
#include "platform/error_sistema.h"
#include "platform/ui/dialogos.h"

#include <QListWidget>

TipoMUNI::TipoMUNI(QWidget* parent)
    : ListaConsulta(QStringLiteral("TipoMUNI"), QStringLiteral("Selecione la población"), true,
                    parent) {
    ResultadoTabla.clear();
    CentrarFormulario(this);
    CargarValores(false);
}

void TipoMUNI::CargarValores(bool canarias) {
    List1()->clear();
    // Emptied with the list, so a missing municipality file leaves nothing from an earlier load.
    provincias_.clear();
    auto lineas = leerTabla(canarias ? QStringLiteral("MUNICIPIOS_IGIC.TAB")
                                     : QStringLiteral("MUNICIPIOS.TAB"),
                            QStringLiteral("No se encuentra el fichero de Municipios:"));
    if (!lineas) return;
    llenar(*lineas, false);
    const QString ruta = CarpetaAnyo() + QStringLiteral("PROVINCIAS.TAB");
    try {
        provincias_ = PartesProvincias(LeerFichero(ruta));
    } catch (const ErrorSistema&) {
        // The municipalities stay listed, without their provinces' names.
        PunteroPorDefecto();
        Dialogos::Informacion(
            MensajeFaltaTabla(QStringLiteral("No se encuentra el fichero de Provincias:"), ruta));
    }
}

void TipoMUNI::alActivar() {
    // Any other Tag keeps the national list the constructor loaded.
    if (Tag(this) == u"IGIC") CargarValores(true);
}

QString TipoMUNI::busquedaInicial() const {
    return Parametros();
}

RespuestaLista TipoMUNI::responder(const QString& linea) {
    return RespuestaMunicipio(linea, provincias_);
}
