/*
 * Lists the provinces. LineaProvincia turns each line of PROVINCIAS.TAB into the text shown, and
 * RespuestaProvincia answers from the chosen line.
 */
#include "maintenance/tipo_prov.h"

#include "core/globales.h"
#include "core/rutinas_ventanas.h"

#include <QListWidget>

TipoPROV::TipoPROV(QWidget* parent)
    : ListaConsulta(QStringLiteral("TipoPROV"), QStringLiteral("Selecione la Provincia"), false,
                    parent) {
    ResultadoTabla.clear();
    CentrarFormulario(this);
    CargarProv();
}

void TipoPROV::CargarProv() {
    List1()->clear();
    auto lineas = leerTabla(QStringLiteral("PROVINCIAS.TAB"),
                            QStringLiteral("No se encuentra el fichero de Provincias:"));
    if (!lineas) return;
    QStringList provincias;
    // One shown line per file line, built in the file's order.
    provincias.reserve(lineas->size());
    for (const QString& linea : std::as_const(*lineas))
        provincias.append(LineaProvincia(linea));
    llenar(provincias, true);
}

RespuestaLista TipoPROV::responder(const QString& linea) {
    return RespuestaProvincia(linea);
}
