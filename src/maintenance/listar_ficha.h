#pragma once

#include "platform/report/maquetacion.h"

#include <QString>
#include <optional>
#include <vector>

class QPrinter;
class VentanaRegistro;

// The taxpayer card: one report per section of the taxpayer's data, the cover page, and the card
// operation of the record windows (Ctrl+F).
//
// Sections: 0 taxpayer, 1 partners, 2 objective-estimation activities, 3 agricultural
// activities, 4 direct-estimation activities, 5 VAT activities, 6 clients and suppliers,
// 7 concepts, 8 capital goods, 9 non-resident data, 10 IGIC activities, 11 representatives.
inline constexpr int kUltimaSeccionFicha = 11;

// The section's title, as its check box in the card window is captioned; empty for a number that
// is no section.
QString TituloSeccionFicha(int seccion);

// The section of the card that a record window's card operation prints; -1 for a window without
// one (the taxpayer window opens the card window instead; the payees have no section).
int SeccionFichaDeVentana(const QString& ventana);

// The section laid out with the taxpayer's rows (the code is a bound parameter). Page header: the
// section's title, "Código  " and the code, and the title line; page footer: the firm's name and
// the page. A section without rows prints its headings and says so. Nothing for a number that is
// no section. Database errors are raised.
std::optional<Informes::Maquetacion> MaquetarSeccionFicha(int seccion, const QString& codigo,
                                                          const QString& titulo);

// The cover page: the heading, the program, the firm, the code and the name line, and the date
// it is printed.
Informes::Maquetacion MaquetarPortada(const QString& codigo, const QString& nombre);

// Prints one section of the card: on screen in the preview (vista), else on the printer, through
// the printer dialog when preguntar (without printers, the offer of a PDF file). A number that is
// no section does nothing; errors go to the error reporter.
void ListarSubFicha(int seccion, const QString& codigo, const QString& titulo, bool preguntar,
                    bool vista);

// Several laid-out reports as one print job, where a printer already chosen goes (a printer or a
// PDF file).
void ImprimirInformesEn(QPrinter& impresora, const std::vector<Informes::Maquetacion>& informes);

// The card operation of a record window: the taxpayer window opens the card window; any other
// window shows its own section of the card in the preview.
void ListarFicha(VentanaRegistro& ventana, const QString& codigo, const QString& titulo);

// Puts the card operation into the record engine's services.
void InstalarServiciosFicha();
