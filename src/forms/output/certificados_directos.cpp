#include "forms/output/certificados_directos.h"

#include "core/tratar_error.h"
#include "forms/output/borrador.h"
#include "platform/error_sistema.h"
#include "platform/report/destino_impresion.h"
#include "platform/ui/puntero.h"

#include <QImage>
#include <QImageReader>
#include <QPrinter>
#include <algorithm>

void PintarCertificadosDirectos(QPagedPaintDevice& destino, const CertificadosDirectos& c,
                                int desde, int hasta) {
    const QString ruta = ImagenBorrador(c.carpeta, c.modelo, QStringLiteral("A"), 1);
    QImageReader lector(ruta);
    const QImage imagen = lector.read();
    if (imagen.isNull())
        throw ErrorSistema(ErroresFichero::FicheroNoEncontrado,
                           QStringLiteral("No se encuentra la imagen de la hoja: ") + ruta);
    if (hasta < desde) return;
    const QList<QSize> tamanos(hasta - desde + 1, imagen.size());
    PintarHojas(destino, tamanos, [&](QPainter& pintor, int indice) {
        c.rellenar(desde + indice);
        DibujarHojaBorrador(pintor, *c.copia, 1, imagen, c.fuente);
    });
}

void ImprimirCertificadosDirectos(const CertificadosDirectos& c) {
    try {
        if (c.cuantos <= 0) return;
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setDocName(QStringLiteral("Modelo ") + c.modelo);
        if (!Informes::ElegirDestinoImpresion(impresora, QStringLiteral("Imprimir"), c.cuantos))
            return;
        PunteroEspera espera;
        int desde = 0, hasta = c.cuantos - 1;
        if (impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0) {
            desde = std::clamp(impresora.fromPage(), 1, c.cuantos) - 1;
            hasta = std::clamp(impresora.toPage(), desde + 1, c.cuantos) - 1;
        }
        // The page is painted at the paper's corner, as the draft does.
        impresora.setFullPage(true);
        Informes::PintarEnDestino(impresora, [&](QPagedPaintDevice& destino) {
            PintarCertificadosDirectos(destino, c, desde, hasta);
        });
    } catch (const ErrorSistema& e) {
        TratarError(QStringLiteral("Rutinas Impreso"),
                    QStringLiteral("ErrorCertificado190ImprimirDirectamente()"), e);
    }
}
