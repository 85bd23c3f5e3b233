#pragma once

#include "platform/report/maquetacion.h"

#include <QString>

// A laid-out report saved as a file the user opens elsewhere: the PDF of its pages, a spreadsheet
// of its values, or plain text. Every file is written whole or not at all and readable by its owner
// only, like the data it carries; a file that cannot be written raises 75 (ErrorGrabacion) saying
// why, and the file that stood at the name stays as it was.
namespace Informes {

enum class FormatoExportacion { Pdf, Xlsx, Texto };

// The formats offered by "Guardar como", for the file dialog.
inline const QString kFiltrosExportacion = QStringLiteral(
    "Documento PDF (*.pdf);;Hoja de cálculo (*.xlsx);;Texto (*.txt)");

// The format a file name asks for by its extension, without regard to case; none when it names
// none of them.
std::optional<FormatoExportacion> FormatoDeFichero(const QString& ruta);

// The file "Guardar como" writes for a name chosen under a filter of kFiltrosExportacion: the
// filter decides the format, and the name ends in its extension (added when it has another or
// none). A filter the dialog did not tell leaves the format to the name's extension, PDF when it
// names none.
QString RutaExportacion(const QString& ruta, const QString& filtro);

// The spreadsheet: one sheet named after the title, one row per line of each printed band, the
// page header once, at the top. Each x where the report places a value is a column, as wide as
// what it shows there. Amounts are numbers formatted "#,##0.00", dates dates, counts numbers, the
// rest the text printed; what the report leaves blank stays empty. progreso hears of each page
// written; stopped there, nothing is written (kErrorCancelado).
void GuardarXlsx(const Maquetacion& maquetacion, const QString& ruta,
                 const AlProgresar& progreso = {});

// The report as UTF-8 text: each page's texts in their columns, as many characters from the left
// margin as the report's type fits in the millimetres there, one line per line of print. A text
// too long for its box is cut with an ellipsis, an amount never; a text that would overlap the
// one before moves right. Lines end in LF; a form feed starts each page after the first.
QString TextoInforme(const Maquetacion& maquetacion, const AlProgresar& progreso = {});
void GuardarTexto(const Maquetacion& maquetacion, const QString& ruta,
                  const AlProgresar& progreso = {});

// Saves the report in the format of the file's extension (GuardarPdf, GuardarXlsx,
// GuardarTexto); a name without one of them is a PDF.
void GuardarInforme(const Maquetacion& maquetacion, const QString& ruta,
                    const AlProgresar& progreso = {});

} // namespace Informes
