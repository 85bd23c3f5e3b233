/*
 * Lists the countries from PAISES.TXT, loaded once when the window is made, and answers the chosen
 * line through RespuestaPais with the window's Tag.
 */
#include "maintenance/tipo_pais.h"

#include "core/propiedades_control.h"
#include "core/rutinas_ventanas.h"

#include <QListWidget>

TipoPAIS::TipoPAIS(QWidget* parent)
    : ListaConsulta(QStringLiteral("TipoPAIS"), QStringLiteral("Selecione el país"), true, parent) {
    CentrarFormulario(this);
    CargarPaises();
}

void TipoPAIS::CargarPaises() {
    // Cleared first, so a second call reloads the list rather than appending to it.
    List1()->clear();
    if (auto lineas = leerTabla(QStringLiteral("PAISES.TXT"),
                                QStringLiteral("No se encuentra el fichero de Paises:")))
        llenar(*lineas, true);
}

RespuestaLista TipoPAIS::responder(const QString& linea) {
    return RespuestaPais(Tag(this), linea);
}
