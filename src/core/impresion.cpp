#include "core/impresion.h"

#include "platform/error_sistema.h"
#include "platform/report/destino_impresion.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

namespace {

[[noreturn]] void FalloImpresora() {
    throw ErrorSistema(kErrorImpresora, QStringLiteral("Error de impresora."));
}

} // namespace

std::unique_ptr<QPrinter> ElegirImpresora(const QString& titulo) {
    auto impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    impresora->setDocName(titulo);
    if (!Informes::ElegirDestinoImpresion(*impresora, titulo, 0)) return nullptr;
    return impresora;
}

void ImprimirImagen(QPrinter& impresora, QWidget* ventana) {
    const QPixmap imagen = ventana->grab();
    Informes::PintarEnDestino(impresora, [&](QPagedPaintDevice& destino) {
        QPainter pintor;
        if (!pintor.begin(&destino)) FalloImpresora();
        const QRect pagina = pintor.viewport();
        // The window keeps its size on paper as on screen, unless the page is narrower.
        const double escala = std::min(double(destino.logicalDpiX()) / ventana->logicalDpiX(),
                                       double(pagina.width()) / std::max(1, imagen.width()));
        pintor.drawPixmap(QRectF(0, 0, imagen.width() * escala, imagen.height() * escala), imagen,
                          QRectF(imagen.rect()));
        if (!pintor.end()) FalloImpresora();
    });
}

void ImprimirTexto(QPrinter& impresora, const QString& titulo, const QString& texto) {
    Informes::PintarEnDestino(impresora, [&](QPagedPaintDevice& destino) {
        QPainter pintor;
        if (!pintor.begin(&destino)) FalloImpresora();
        const int alto = pintor.viewport().height();
        int y = 0;
        const auto escribir = [&](const QString& linea) {
            const QFontMetrics medidas(pintor.font(), &destino);
            if (y + medidas.height() > alto && y > 0) {
                if (!destino.newPage()) FalloImpresora();
                y = 0;
            }
            pintor.drawText(0, y + medidas.ascent(), linea);
            y += medidas.height();
        };

        QFont cabecera(QStringLiteral("Arial"), 11);
        cabecera.setBold(true);
        pintor.setFont(cabecera);
        escribir(QString());
        escribir(QStringLiteral("     ") + titulo);
        escribir(QString());
        escribir(QString());

        pintor.setFont(QFont(QStringLiteral("Arial"), 9));
        QStringList lineas = texto.split(u'\n');
        // The text ends in a line break: no line follows it.
        if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
        for (const QString& linea : lineas)
            escribir(linea);
        if (!pintor.end()) FalloImpresora();
    });
}
