/*
 * Configures the shared person window for a taxpayer's partners, checked against the shared
 * partners recordset for duplicate identifiers. The window has lookups for the tax administration
 * code and for the two population fields. Field 21 is given no label.
 */
#include "taxpayers/socios.h"

#include "core/globales.h"
#include "core/propiedades_control.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/tipo_admon.h"
#include "maintenance/tipo_muni.h"
#include "platform/ui/puntero.h"

#include <QLineEdit>

namespace {

// Positional Persona initialiser. Fields 13, 16 and 26 open lookups from the button and from
// Ctrl+L, 4 and 5 are the phone and e-mail fields for F4, and -1 names no second NIF field.
const VentanaPersona::Persona kSocios = {
    VentanaPersona::Comprobacion::SociosCompartido,
    "Ya existe un socio con este DNI.",
    true,
    {13, 16, 26},
    {13, 16, 26},
    4,
    5,
    -1,
};

} // namespace

Socios::Socios(const QString& codigo, QWidget* padre)
    : VentanaPersona(QStringLiteral("Socios"), QStringLiteral("Socios"), 0, codigo, kSocios,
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
                      {15, "Banco: entidad"},
                      {16, "Código administración"},
                      {17, "Administración"},
                      {18, "Delegación"},
                      {19, "% Participación"},
                      {20, "Pago hipoteca"},
                      {22, "Banco: oficina"},
                      {23, "Banco: D.C."},
                      {24, "Banco: cuenta"},
                      {25, "Fax"},
                      {26, "Código población"},
                      {27, "Letras etiqueta"},
                      {28, "IBAN"}},
                     padre) {}

void Socios::consultar(int indice) {
    PunteroEspera espera;
    // The administration list is tagged "S" and its result is not assigned here. The municipality
    // list for fields 13 and 26 assigns its result under the key "SOC".
    if (indice == 16) {
        TipoADMON lista(this);
        PonerTag(&lista, QStringLiteral("S"));
        lista.exec();
    } else if (indice == 13 || indice == 26) {
        TipoMUNI lista(this);
        lista.setProperty("Parametros", Cmp(indice)->text());
        lista.exec();
        AsignarResultadoTabla(QStringLiteral("SOC"), ResultadoTabla);
    }
}
