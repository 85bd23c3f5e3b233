#pragma once

#include <functional>

class BaseDatos;

// "Cambio tipos IVA": after the user agrees, turns the default VAT and equivalence-surcharge rates
// of every client and supplier of every taxpayer from the old rates (18 %, 8 %, 4 %, 1 %) to the
// new ones (21 %, 10 %, 5,2 %, 1,4 %). Other rates, and the entries already recorded, stay as
// they are. The shared INI remembers that a conversion was agreed to, so the question says
// "de nuevo" the next time.
//
// The four changes run as one transaction: a failure is reported and leaves every rate as it
// was, never the VAT rates converted and the surcharges not. antesDeEscribir runs before each
// change (a test makes it fail).
void CambiarTiposIva(BaseDatos& db, const std::function<void()>& antesDeEscribir = {});

// Registers the window's opener with the main window's options.
void RegistrarCambioTiposIva();
