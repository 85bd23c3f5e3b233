#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPrinter;

// Where a print goes, decided in one place for the drafts of the forms, the taxpayer's card, the
// reports and the small tool windows: a printer of the system or a PDF file. A machine without
// printers is an everyday condition, not a fault: the user is told so and offered the PDF file.
namespace Informes {

// Asks where the print goes and sets it on impresora. With printers installed: the print dialog
// (printer, copies and the pages 1 to paginas, or Qt's print to a PDF file), or, when preguntar is
// false, the system's default printer without asking. With none: "No hay ninguna impresora
// instalada." and the offer to save it as a PDF file, named in a file dialog that starts in the
// user's documents folder. False when the user chose nothing: nothing is to be printed.
bool ElegirDestinoImpresion(QPrinter& impresora, const QString& titulo, int paginas,
                            bool preguntar = true);

// Whether the print goes to a PDF file rather than to a printer.
bool ImprimeEnPdf(const QPrinter& impresora);

// Paints a print where it goes. pintar paints on a device that is not painting yet, and sets its
// page layout when the print needs its own. On a printer, the printer itself; to a PDF file, a PDF
// writer with the printer's paper and resolution whose file is written whole and owner-only
// (EscribirPdf): a failure keeps the file that stood at its name, and raises 75 saying why.
void PintarEnDestino(QPrinter& impresora,
                     const std::function<void(QPagedPaintDevice& destino)>& pintar);

// The file name proposed for a document titled titulo: the title, with what a file name cannot
// hold replaced, and ".pdf".
QString NombreFicheroPdf(const QString& titulo);

} // namespace Informes
