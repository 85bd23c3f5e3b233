#pragma once

// The listings of the master data: "Contribuyentes" (a range of codes in LimitesCod), "Clientes -
// Proveedores" (one taxpayer's, in LimitesCliPro), "Bienes de inversión" (the taxpayers chosen in
// the browse, or the entry window's) and "Ficha del contribuyente" (the card window for each
// taxpayer chosen). Each shows its report in the preview. Errors go to the error reporter as
// "Rutinas Impreso" with the listing's name.

void ListadoContribuyentes();
void ListadoCliPro();
void ListadoBienesInversion();
void ListadoFichas();

// Closes whatever recordset a listing or a card section still holds. The reports are laid out
// afresh at each use, so there is no layout to release.
void CerrarInformes();

// Registers the four listings with the main window's options, and CerrarInformes with the
// closing of the databases.
void RegistrarListadosMaestros();
