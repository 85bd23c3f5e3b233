#include "platform/report/destino_impresion.h"

#include "platform/report/salida_informe.h"
#include "platform/sistema/directorios.h"
#include "platform/ui/dialogos.h"

#include <QPdfWriter>
#include <QPrinter>

namespace Informes {

namespace {

// The print as a PDF file that the user names, in place of the missing printer.
bool OfrecerPdf(QPrinter& impresora, const QString& titulo) {
    const Dialogos::Respuesta respuesta =
        Dialogos::Mensaje(QStringLiteral("No hay ninguna impresora instalada.\r\r"
                                         "¿Desea guardarlo en un fichero PDF?"),
                          Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta, titulo);
    if (respuesta != Dialogos::Respuesta::Si) return false;
    const std::optional<Dialogos::FicheroElegido> elegida = Dialogos::Actual().guardarFichero(
        QStringLiteral("Guardar como PDF"),
        Directorios::Documentos() + NombreFicheroPdf(impresora.docName()),
        QStringLiteral("Documentos PDF (*.pdf)"));
    if (!elegida || elegida->ruta.trimmed().isEmpty()) return false;
    QString ruta = elegida->ruta;
    if (!ruta.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) ruta += QStringLiteral(".pdf");
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(ruta);
    impresora.setPrintRange(QPrinter::AllPages);
    return true;
}

} // namespace

bool ElegirDestinoImpresion(QPrinter& impresora, const QString& titulo, int paginas,
                            bool preguntar) {
    if (Dialogos::Actual().impresoras().isEmpty()) return OfrecerPdf(impresora, titulo);
    if (!preguntar) return true;
    return Dialogos::Actual().dialogoImprimir(impresora, titulo, paginas);
}

bool ImprimeEnPdf(const QPrinter& impresora) {
    return impresora.outputFormat() == QPrinter::PdfFormat && !impresora.outputFileName().isEmpty();
}

void PintarEnDestino(QPrinter& impresora,
                     const std::function<void(QPagedPaintDevice& destino)>& pintar) {
    if (!ImprimeEnPdf(impresora)) {
        pintar(impresora);
        return;
    }
    // The printer would write the file in place, with the umask's rights: the PDF carries the
    // taxpayer's data, so it goes through the whole-file writer like every other file.
    EscribirPdf(impresora.outputFileName(), impresora.docName(), [&](QPdfWriter& pdf) {
        pdf.setResolution(impresora.resolution());
        pdf.setPageLayout(impresora.pageLayout());
        pintar(pdf);
    });
}

QString NombreFicheroPdf(const QString& titulo) {
    QString nombre = titulo.trimmed();
    for (QChar& c : nombre)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32) c = u'_';
    return (nombre.isEmpty() ? QStringLiteral("Informe") : nombre) + QStringLiteral(".pdf");
}

} // namespace Informes
