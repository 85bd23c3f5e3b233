/*
 * Lists activity epigraphs, reloaded each time the window comes up from the file its Tag picks.
 * The national file is filtered by the activity type in Parametros; the IGIC file is listed whole.
 */
#include "maintenance/tipo_epigrafe.h"

#include "core/propiedades_control.h"
#include "core/rutinas_ventanas.h"
#include "platform/ui/twips.h"

#include <QListWidget>

namespace {

// One missing-file message serves both epigraph files.
const QString kFaltaEpigrafes = QStringLiteral("No se encuentra el fichero de Epígrafes:");

} // namespace

TipoEPIGRAFE::TipoEPIGRAFE(QWidget* parent)
    : ListaConsulta(QStringLiteral("TipoEPIGRAFE"), QStringLiteral("Selecione el epígrafe"), true,
                    parent) {
    // To the right of the card that opened it, where the screen is too low to centre it.
    move(pos() + QPoint(TwipsAPixeles(2700), 0));
    CentrarFormulario(this);
}

void TipoEPIGRAFE::CargarEpigrafes(const QString& tipoActividad) {
    List1()->clear();
    if (auto lineas = leerTabla(QStringLiteral("EPIGRAFE.TAB"), kFaltaEpigrafes))
        llenar(LineasEpigrafes(*lineas, tipoActividad), true);
}

void TipoEPIGRAFE::CargarEpigrafesIGIC() {
    List1()->clear();
    if (auto lineas = leerTabla(QStringLiteral("EPIGRAFE_IGIC.TAB"), kFaltaEpigrafes))
        llenar(*lineas, true);
}

void TipoEPIGRAFE::alActivar() {
    // The Tag is compared in upper case, so "Directa", "DIRECTA" and "directa" load alike.
    const QString clase = Tag(this).toUpper();
    // A Tag of "184" loads the same national file as "IVA" and "Directa", filtered by Parametros.
    if (clase == u"IVA" || clase == u"DIRECTA" || clase == u"184")
        CargarEpigrafes(Parametros());
    else if (clase == u"IGIC")
        CargarEpigrafesIGIC();
    else
        List1()->clear();
}

RespuestaLista TipoEPIGRAFE::responder(const QString& linea) {
    return RespuestaEpigrafe(Tag(this), linea);
}
