#include "maintenance/tipo_admon.h"

#include "core/propiedades_control.h"
#include "core/rutinas_ventanas.h"
#include "platform/ui/twips.h"

#include <QListWidget>

TipoADMON::TipoADMON(QWidget* parent)
    : ListaConsulta(QStringLiteral("TipoADMON"), QStringLiteral("Selecione la Administración"),
                    true, parent) {
    CentrarFormulario(this);
    move(pos() - QPoint(TwipsAPixeles(600), 0));
}

void TipoADMON::CargarAdministraciones() {
    List1()->clear();
    provincias_.clear();
    auto lineas = leerTabla(Tag(this) == u"I" ? QStringLiteral("ADMON_IGIC.TAB")
                                              : QStringLiteral("ADMON.TAB"),
                            QStringLiteral("No se encuentra el fichero de Administraciones:"));
    if (!lineas) return;
    Administraciones administraciones = LeerAdministraciones(*lineas);
    provincias_ = std::move(administraciones.provincias);
    llenar(administraciones.lineas, true);
}

void TipoADMON::alActivar() {
    CargarAdministraciones();
}

RespuestaLista TipoADMON::responder(const QString& linea) {
    return RespuestaAdministracion(Tag(this), linea, provincias_);
}
