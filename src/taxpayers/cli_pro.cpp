/*
 * The Clients and Suppliers record window: a person window over its own table, set up by the
 * kCliPro description and a caption for each of its 66 fields, with the shared record behaviour
 * left to VentanaPersona. Its only code of its own is consultar, which the base calls for a
 * field's lookup button. Depending on the field, consultar opens the street-type, country or
 * municipality list, or the quarterly breakdown of an annual amount. Each dialog runs modally, so
 * the field is settled before consultar returns.
 */
#include "taxpayers/cli_pro.h"

#include "core/globales.h"
#include "core/propiedades_control.h"
#include "maintenance/ayudas_mantenimiento.h"
#include "maintenance/tipo_de_via.h"
#include "maintenance/tipo_muni.h"
#include "maintenance/tipo_pais.h"
#include "platform/ui/puntero.h"
#include "taxpayers/importes_trimestrales.h"

#include <QLineEdit>

namespace {

// The two index lists match consultar: {9, 11, 24, 35, 37} are exactly the cases of its switch,
// and the longer list adds 15, 16, 19, 41 and 42, the annual amounts whose captions have quarterly
// pieces. 12 and 14 are the two fields whose captions carry (F4).
const VentanaPersona::Persona kCliPro = {
    VentanaPersona::Comprobacion::TablaCompleta,
    "Ya existe un Cliente-Proveedor con este DNI.",
    false,
    {9, 11, 15, 16, 19, 24, 35, 37, 41, 42},
    {9, 11, 24, 35, 37},
    12,
    14,
    -1,
};

} // namespace

// Each pair ties a field index to its caption. Fields 46 to 65 hold the quarterly pieces of the
// five annual amounts, four each, in this order: purchases, sales, property transfers, rental
// income and rental expenses.
CliPro::CliPro(const QString& codigo, QWidget* padre)
    : VentanaPersona(QStringLiteral("CliPro"), QStringLiteral("Clientes y Proveedores"), 5, codigo,
                     kCliPro,
                     {{0, "NIF"},
                      {1, "Nombre o razón social"},
                      {2, "Siglas vía"},
                      {3, "Domicilio"},
                      {4, "Número"},
                      {5, "Escalera"},
                      {6, "Piso"},
                      {7, "Puerta"},
                      {8, "Código postal"},
                      {9, "Población"},
                      {10, "Provincia"},
                      {11, "Código país"},
                      {12, "Teléfono (F4)"},
                      {13, "Fax"},
                      {14, "E-mail (F4)"},
                      {15, "Volumen compras"},
                      {16, "Volumen ventas"},
                      {17, "Pagos mediante"},
                      {18, "Importe en metálico"},
                      {19, "Transmisión inmuebles"},
                      {20, "Baja"},
                      {21, "% IVA"},
                      {22, "% Recargo"},
                      {23, "Situación inmueble"},
                      {24, "Local: tipo vía"},
                      {25, "Local: domicilio"},
                      {26, "Tipo numeración"},
                      {27, "Local: número"},
                      {28, "Calificación nº"},
                      {29, "Bloque"},
                      {30, "Portal"},
                      {31, "Local: escalera"},
                      {32, "Local: piso"},
                      {33, "Local: puerta"},
                      {34, "Local: cód. postal"},
                      {35, "Local: población"},
                      {36, "Local: provincia"},
                      {37, "Código municipio"},
                      {38, "Complemento domicilio"},
                      {39, "Referencia catastral"},
                      {40, "Alquiler"},
                      {41, "Ingresos alquiler"},
                      {42, "Gastos alquiler"},
                      {43, "Retención alquiler"},
                      {44, "NIF representante"},
                      {45, "Cobro en metálico"},
                      {46, "Compras 1T"},
                      {47, "Compras 2T"},
                      {48, "Compras 3T"},
                      {49, "Compras 4T"},
                      {50, "Ventas 1T"},
                      {51, "Ventas 2T"},
                      {52, "Ventas 3T"},
                      {53, "Ventas 4T"},
                      {54, "T. inmuebles 1T"},
                      {55, "T. inmuebles 2T"},
                      {56, "T. inmuebles 3T"},
                      {57, "T. inmuebles 4T"},
                      {58, "Ingresos alquiler 1T"},
                      {59, "Ingresos alquiler 2T"},
                      {60, "Ingresos alquiler 3T"},
                      {61, "Ingresos alquiler 4T"},
                      {62, "Gastos alquiler 1T"},
                      {63, "Gastos alquiler 2T"},
                      {64, "Gastos alquiler 3T"},
                      {65, "Gastos alquiler 4T"}},
                     padre) {}

// Opens the lookup for the field whose button was used. Every case runs its dialog with exec, so
// the call returns only once the dialog is closed.
void CliPro::consultar(int indice) {
    // Made before the switch so it lives until consultar returns, across whichever dialog opens.
    PunteroEspera espera;
    switch (indice) {
    case 24: {
        TipoDeVia lista(this);
        // The list reads its tag, so the tag is set before exec; street types get "D" here and
        // countries get "C" below.
        PonerTag(&lista, QStringLiteral("D"));
        lista.exec();
        break;
    }
    case 11: {
        TipoPAIS lista(this);
        PonerTag(&lista, QStringLiteral("C"));
        lista.exec();
        break;
    }
    case 9:
    case 35:
    case 37: {
        TipoMUNI lista(this);
        // The municipality list gets the field's current text through the "Parametros" property
        // before it runs.
        lista.setProperty("Parametros", Cmp(indice)->text());
        lista.exec();
        // Field 9, the holder's town, returns its result under "CLI2", while the premises fields
        // 35 and 37 use "CLI", so the two address blocks are told apart.
        AsignarResultadoTabla(indice == 9 ? QStringLiteral("CLI2") : QStringLiteral("CLI"),
                              ResultadoTabla);
        break;
    }
    default:
        // Any other field opens the quarterly breakdown only when GrupoDeCampoAnual gives it a
        // group of 0 or more; a field with no group does nothing.
        if (GrupoDeCampoAnual(indice) >= 0) {
            // The dialog gets the window by reference together with the index of the annual field.
            ImportesTrimestrales trimestres(*this, indice, this);
            trimestres.exec();
        }
        break;
    }
}
