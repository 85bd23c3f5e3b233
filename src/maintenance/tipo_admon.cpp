/*
 * Lists the tax administrations for the user to pick one. Nothing is loaded when the window is
 * made. Each time it comes up, alActivar reloads the list from the file its Tag picks and keeps
 * the provinces read from that file in provincias_. responder then turns the chosen line into the
 * answer, using those provinces.
 */
#include "maintenance/tipo_admon.h"

#include "core/propiedades_control.h"
#include "core/rutinas_ventanas.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/twips.h"

#include <QListWidget>

TipoADMON::TipoADMON(QWidget* parent)
    : ListaConsulta(QStringLiteral("TipoADMON"), QStringLiteral("Selecione la Administración"),
                    true, parent) {
    CentrarFormulario(this);
    // Centred first, then moved 600 twips to the left of the centre.
    move(pos() - QPoint(TwipsAPixeles(600), 0));
}

void TipoADMON::CargarAdministraciones() {
    List1()->clear();
    // Emptied together with the list, so a file that cannot be read leaves no provinces from an
    // earlier load behind.
    provincias_.clear();
    auto lineas = leerTabla(Tag(this) == u"I" ? QStringLiteral("ADMON_IGIC.TAB")
                                              : QStringLiteral("ADMON.TAB"),
                            QStringLiteral("No se encuentra el fichero de Administraciones:"));
    if (!lineas) return;
    // The lines and the provinces come from one read, so the two always belong to the same file.
    Administraciones administraciones = LeerAdministraciones(*lineas);
    provincias_ = std::move(administraciones.provincias);
    llenar(administraciones.lineas, true);
    // The file holds only its provinces (no public list of the offices was found): the window
    // closes, and the user is told where the code is found.
    if (List1()->count() == 0) {
        PunteroPorDefecto();
        Dialogos::Informacion(
            Tag(this) == u"I"
                ? QStringLiteral("La lista de administraciones de la Agencia Tributaria Canaria "
                                 "no está disponible.")
                : QStringLiteral("La lista de administraciones de la Agencia Tributaria no está "
                                 "disponible. El código de su administración figura en "
                                 "cualquier notificación de la Agencia: cinco cifras, las dos "
                                 "primeras las de la provincia."));
    }
}

void TipoADMON::alActivar() {
    CargarAdministraciones();
}

RespuestaLista TipoADMON::responder(const QString& linea) {
    return RespuestaAdministracion(Tag(this), linea, provincias_);
}
