/*
 * Configures the shared person window for a taxpayer's representatives. Duplicate NIFs are checked
 * as representatives, and the population and population-code fields get a municipality lookup.
 */
#include "taxpayers/representantes.h"

#include "core/globales.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/tipo_muni.h"
#include "platform/ui/puntero.h"

#include <QLineEdit>

namespace {

// Positional Persona initialiser. Fields 13 and 15 are the lookup fields for both the button and
// Ctrl+L, 4 and 5 are the phone and e-mail fields that F4 acts on, and -1 names no second NIF
// field.
const VentanaPersona::Persona kRepresentantes = {
    VentanaPersona::Comprobacion::Representante,
    "Ya existe un representante con este Nif.",
    true,
    {13, 15},
    {13, 15},
    4,
    5,
    -1,
};

} // namespace

Representantes::Representantes(const QString& codigo, QWidget* padre)
    : VentanaPersona(QStringLiteral("Representantes"), QStringLiteral("Representantes"), 8, codigo,
                     kRepresentantes,
                     {{0, "NIF"},
                      {1, "Primer apellido"},
                      {2, "Segundo apellido"},
                      {3, "Nombre"},
                      {4, "Teléfono (F4)"},
                      {5, "E-mail (F4)"},
                      {6, "Siglas vía"},
                      {7, "Domicilio"},
                      {8, "Número"},
                      {9, "Escalera"},
                      {10, "Piso"},
                      {11, "Puerta"},
                      {12, "Código postal"},
                      {13, "Población"},
                      {14, "Provincia"},
                      {15, "Código población"},
                      {16, "Fax"},
                      {17, "Clase"},
                      {18, "Fecha del poder"},
                      {19, "Notaría"}},
                     padre) {}

// Only fields 13 and 15 have a lookup. The municipality list opens with the field's current text
// as its parameter, and its result is applied under the key "REP".
void Representantes::consultar(int indice) {
    if (indice != 13 && indice != 15)
        return;
    // Held for the whole lookup, including the modal list.
    PunteroEspera espera;
    TipoMUNI lista(this);
    lista.setProperty("Parametros", Cmp(indice)->text());
    lista.exec();
    AsignarResultadoTabla(QStringLiteral("REP"), ResultadoTabla);
}
