/*
 * Lists the street-type abbreviations, loaded once when the window is made, and answers the chosen
 * line through RespuestaTipoDeVia with the window's Tag.
 */
#include "maintenance/tipo_de_via.h"

#include "core/propiedades_control.h"
#include "core/rutinas_ventanas.h"

#include <QListWidget>

TipoDeVia::TipoDeVia(QWidget* parent)
    : ListaConsulta(QStringLiteral("TipoDeVia"), QStringLiteral("Selecione tipo vía"), false,
                    parent) {
    CentrarFormulario(this);
    CargarSiglas();
}

void TipoDeVia::CargarSiglas() {
    // Cleared first, so a second call reloads the list rather than adding to it.
    List1()->clear();
    // Every line of this file is an entry, blank ones too.
    if (auto lineas =
            leerTabla(QStringLiteral("TIPOVIA.TAB"),
                      QStringLiteral("No se encuentra el fichero de tipo de vías:"), true))
        llenar(*lineas, true);
}

RespuestaLista TipoDeVia::responder(const QString& linea) {
    return RespuestaTipoDeVia(Tag(this), linea);
}
