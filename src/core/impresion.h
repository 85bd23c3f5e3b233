#pragma once

#include <QString>
#include <memory>

class QPrinter;
class QWidget;

// Printing of the small tool windows: where the print goes, chosen as every print of the program
// chooses it (a printer or a PDF file), and the two things they print, a window's image and a
// text.

// Error number of a printer that cannot be painted on.
inline constexpr long kErrorImpresora = 482;

// Asks where to print (Informes::ElegirDestinoImpresion); nothing chosen answers nullptr.
std::unique_ptr<QPrinter> ElegirImpresora(const QString& titulo);

// Paints the window's image at the top of one page, scaled down to the page's width when wider.
// Raises ErrorSistema (kErrorImpresora) when the printer cannot be painted on, 75 when the PDF
// file chosen cannot be written.
void ImprimirImagen(QPrinter& impresora, QWidget* ventana);

// A text as the information window prints it: in Arial 11 bold an empty line, five blanks and the
// title, two empty lines; then each line of the text in 9-point plain type, a new page when one is
// full. Raises ErrorSistema (kErrorImpresora) when the printer cannot be painted on, 75 when the
// PDF file chosen cannot be written.
void ImprimirTexto(QPrinter& impresora, const QString& titulo, const QString& texto);
