#pragma once

#include "platform/report/maquetacion.h"

#include "platform/error_sistema.h"

#include <QImage>
#include <QString>
#include <functional>

class QPainter;
class QPdfWriter;
class QPrinter;

namespace Informes {

// Paints one page (from 0) on a painter whose device is the paper, its corner at the origin.
// Sizes are in millimetres and points, turned into the device's dots by its resolution.
void PintarPagina(QPainter& pintor, const Maquetacion& maquetacion, int pagina);

// The page as a white image at the given dots per inch (the preview draws these).
QImage ImagenPagina(const Maquetacion& maquetacion, int pagina, double puntosPorPulgada);

// Writes the report as a PDF file of its page size, text kept as text and its fonts embedded.
// An existing file is replaced only when the new one is complete. A file that cannot be written
// raises 75 (ErrorGrabacion). progreso hears of each page painted; stopped there, nothing is
// written (kErrorCancelado).
void GuardarPdf(const Maquetacion& maquetacion, const QString& ruta,
                const AlProgresar& progreso = {});

// Writes a PDF file titled titulo: pintar sets the writer's pages and paints them. The file is
// written whole or not at all (FicheroEntero), owner-only, and a link at its name is replaced: an
// error thrown by pintar, or a full disk, leaves the file that stood there as it was. A file that
// cannot be written raises 75 (ErrorGrabacion) saying why.
void EscribirPdf(const QString& ruta, const QString& titulo,
                 const std::function<void(QPdfWriter& pdf)>& pintar);
ErrorSistema ErrorAccesoRuta(const QString& ruta);
// "No se puede grabar el fichero <ruta>." and the reason, as 75.
ErrorSistema ErrorGrabacion(const QString& ruta, const QString& motivo);

enum class ResultadoImpresion { Impresa, Cancelada };

// The program's number for a print the user cancelled in the printer dialog, for callers that
// branch on it as an error.
inline constexpr long kErrorImpresionCancelada = 32755;

// Asks where to print (ElegirDestinoImpresion: a printer, its copies and pages, or a PDF file) and
// prints. Nothing chosen prints nothing and answers Cancelada. A printer that cannot start raises
// 482; a PDF file that cannot be written, 75.
ResultadoImpresion Imprimir(const Maquetacion& maquetacion, const AlProgresar& progreso = {});

// Runs a long step (the painting of the pages) under a progress of the caller's, such as a window
// that counts the pages and lets the user stop them: it calls paso with the AlProgresar to use.
using ConProgreso = std::function<void(const std::function<void(const AlProgresar&)>& paso)>;
// The same, the pages painted under conProgreso once the destination is chosen.
ResultadoImpresion Imprimir(const Maquetacion& maquetacion, const ConProgreso& conProgreso);

// Prints where a printer already chosen goes (PintarEnDestino): the pages of its page range, or all
// of them. progreso hears of each page painted; stopped there, a PDF file is not written and the
// printer's job is aborted (kErrorCancelado).
void ImprimirEn(QPrinter& impresora, const Maquetacion& maquetacion,
                const AlProgresar& progreso = {});

} // namespace Informes
