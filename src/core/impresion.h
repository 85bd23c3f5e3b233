#pragma once

#include <QString>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

// Printing of the small tool windows: the printer the user chooses through the dialog service,
// and the two things they print, a window's image and a text.

// Error number of a printer that cannot be painted on.
inline constexpr long kErrorImpresora = 482;

// Asks for the printer (the dialog's cancel answers nullptr) and prepares it for painting.
std::unique_ptr<QPrinter> ElegirImpresora(const QString& titulo);

// While set, the printer chosen writes that PDF file instead of printing: the tests read what
// would have been printed. An empty text prints again.
void DesviarImpresionAPdf(const QString& ruta);

// Paints the window's image at the top of one page, scaled down to the page's width when wider.
// Raises ErrorSistema (kErrorImpresora) when the printer cannot be painted on.
void ImprimirImagen(QPrinter& impresora, QWidget* ventana);

// A text as the information window prints it: in Arial 11 bold an empty line, five blanks and the
// title, two empty lines; then each line of the text in 9-point plain type, a new page when one is
// full. Raises ErrorSistema (kErrorImpresora) when the printer cannot be painted on.
void ImprimirTexto(QPrinter& impresora, const QString& titulo, const QString& texto);
