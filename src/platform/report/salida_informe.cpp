#include "platform/report/salida_informe.h"

#include "platform/error_sistema.h"
#include "platform/report/destino_impresion.h"
#include "platform/sistema/fichero_entero.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace Informes {

namespace {

constexpr double kMmPorPulgada = 25.4;
constexpr double kGrosorLineaMm = 0.2;
// The runtime's printer error.
constexpr long kErrorImpresora = 482;

QPageLayout Pagina(const Informe& informe) {
    // The report places everything from the paper's corner: the device adds no margin.
    return QPageLayout(informe.tamano(), informe.orientacion(), QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QFont Fuente(const Estilo& estilo) {
    QFont fuente(estilo.familia);
    fuente.setPointSizeF(estilo.puntos);
    fuente.setBold(estilo.negrita);
    fuente.setItalic(estilo.cursiva);
    // The same letters on the screen, the printer and the PDF.
    fuente.setHintingPreference(QFont::PreferNoHinting);
    return fuente;
}

Qt::Alignment Alinear(Alineacion alineacion) {
    switch (alineacion) {
    case Alineacion::Centro:
        return Qt::AlignHCenter;
    case Alineacion::Derecha:
        return Qt::AlignRight;
    case Alineacion::Izquierda:
        break;
    }
    return Qt::AlignLeft;
}

void PintarPaginas(QPainter& pintor, const Maquetacion& maquetacion, int desde, int hasta,
                   const std::function<bool()>& nuevaPagina, const AlProgresar& progreso) {
    for (int p = desde; p <= hasta; ++p) {
        Avanzar(progreso, Progreso::Fase::Pintura, p - desde, hasta - desde + 1);
        if (p > desde && !nuevaPagina())
            throw ErrorSistema(kErrorImpresora, QStringLiteral("Error de impresora"));
        PintarPagina(pintor, maquetacion, p);
    }
}

} // namespace

void PintarPagina(QPainter& pintor, const Maquetacion& maquetacion, int pagina) {
    const double fx = pintor.device()->logicalDpiX() / kMmPorPulgada;
    const double fy = pintor.device()->logicalDpiY() / kMmPorPulgada;
    // Every text is resolved before the painter changes: a failure leaves it as it was.
    const std::vector<Pieza> piezas = maquetacion.piezas(pagina);
    pintor.save();
    pintor.setPen(QPen(Qt::black, kGrosorLineaMm * fy));
    for (const Pieza& pieza : piezas) {
        const QRectF caja(pieza.caja.x() * fx, pieza.caja.y() * fy, pieza.caja.width() * fx,
                          pieza.caja.height() * fy);
        if (pieza.linea) {
            pintor.drawLine(caja.topLeft(), caja.topRight());
            continue;
        }
        if (pieza.marco) {
            pintor.setBrush(Qt::NoBrush);
            pintor.drawRect(caja);
            continue;
        }
        if (pieza.texto.isEmpty()) continue;
        const QFont fuente = Fuente(pieza.estilo);
        pintor.setFont(fuente);
        if (pieza.ajustar) {
            pintor.drawText(caja, Alinear(pieza.alineacion) | Qt::AlignTop | Qt::TextWordWrap,
                            pieza.texto);
            continue;
        }
        QString texto = pieza.texto;
        // A text too long for its box is cut with an ellipsis; an amount never is.
        if (!pieza.numero)
            texto = QFontMetricsF(fuente, pintor.device())
                        .elidedText(texto, Qt::ElideRight, caja.width());
        pintor.drawText(caja,
                        Alinear(pieza.alineacion) | Qt::AlignVCenter | Qt::TextSingleLine |
                            Qt::TextDontClip,
                        texto);
    }
    pintor.restore();
}

QImage ImagenPagina(const Maquetacion& maquetacion, int pagina, double puntosPorPulgada) {
    const QSizeF mm = maquetacion.informe().tamanoMm();
    const double factor = puntosPorPulgada / kMmPorPulgada;
    QImage imagen(qRound(mm.width() * factor), qRound(mm.height() * factor), QImage::Format_RGB32);
    const int puntosPorMetro = qRound(puntosPorPulgada / kMmPorPulgada * 1000);
    imagen.setDotsPerMeterX(puntosPorMetro);
    imagen.setDotsPerMeterY(puntosPorMetro);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    PintarPagina(pintor, maquetacion, pagina);
    return imagen;
}

ErrorSistema ErrorAccesoRuta(const QString& ruta) {
    return ErrorSistema(ErroresFichero::AccesoRuta,
                        QStringLiteral("Error de acceso a la ruta o el archivo: ") + ruta);
}

ErrorSistema ErrorGrabacion(const QString& ruta, const QString& motivo) {
    return ErrorSistema(ErroresFichero::AccesoRuta,
                        QStringLiteral("No se puede grabar el fichero %1.\n\n%2").arg(ruta, motivo));
}

void EscribirPdf(const QString& ruta, const QString& titulo,
                 const std::function<void(QPdfWriter& pdf)>& pintar) {
    // Owner-only like the data it carries, and never written through a link at its name.
    FicheroEntero archivo(ruta);
    if (!archivo.abierto()) throw ErrorGrabacion(ruta, archivo.resultado().motivo);
    {
        QPdfWriter pdf(&archivo.dispositivo());
        pdf.setTitle(titulo);
        pdf.setCreator(QCoreApplication::applicationName());
        pintar(pdf);
    }
    const ResultadoFichero r = archivo.terminar();
    if (!r.grabado()) throw ErrorGrabacion(ruta, r.motivo);
}

void GuardarPdf(const Maquetacion& maquetacion, const QString& ruta, const AlProgresar& progreso) {
    EscribirPdf(ruta, maquetacion.informe().titulo(), [&](QPdfWriter& pdf) {
        pdf.setPageLayout(Pagina(maquetacion.informe()));
        QPainter pintor;
        if (!pintor.begin(&pdf)) throw ErrorAccesoRuta(ruta);
        PintarPaginas(pintor, maquetacion, 0, maquetacion.paginas() - 1,
                      [&pdf] { return pdf.newPage(); }, progreso);
        Avanzar(progreso, Progreso::Fase::Pintura, maquetacion.paginas(), maquetacion.paginas());
        pintor.end();
    });
}

ResultadoImpresion Imprimir(const Maquetacion& maquetacion, const AlProgresar& progreso) {
    return Imprimir(maquetacion, ConProgreso([&progreso](const auto& paso) { paso(progreso); }));
}

ResultadoImpresion Imprimir(const Maquetacion& maquetacion, const ConProgreso& conProgreso) {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(maquetacion.informe().titulo());
    impresora.setFullPage(true);
    impresora.setPageLayout(Pagina(maquetacion.informe()));
    if (!ElegirDestinoImpresion(impresora, QStringLiteral("Imprimir"), maquetacion.paginas()))
        return ResultadoImpresion::Cancelada;
    conProgreso([&](const AlProgresar& progreso) { ImprimirEn(impresora, maquetacion, progreso); });
    return ResultadoImpresion::Impresa;
}

void ImprimirEn(QPrinter& impresora, const Maquetacion& maquetacion, const AlProgresar& progreso) {
    int desde = 0;
    int hasta = maquetacion.paginas() - 1;
    if (impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0) {
        desde = std::clamp(impresora.fromPage() - 1, 0, hasta);
        hasta = std::clamp(impresora.toPage() - 1, desde, hasta);
    }
    impresora.setFullPage(true);
    PintarEnDestino(impresora, [&](QPagedPaintDevice& destino) {
        QPainter pintor;
        if (!pintor.begin(&destino))
            throw ErrorSistema(kErrorImpresora, QStringLiteral("Error de impresora"));
        try {
            PintarPaginas(pintor, maquetacion, desde, hasta,
                          [&destino] { return destino.newPage(); }, progreso);
            Avanzar(progreso, Progreso::Fase::Pintura, hasta - desde + 1, hasta - desde + 1);
        } catch (const ErrorSistema& e) {
            // A job stopped half-way goes to no printer.
            if (e.numero() == kErrorCancelado)
                if (auto* printer = dynamic_cast<QPrinter*>(&destino)) printer->abort();
            throw;
        }
        pintor.end();
    });
}

} // namespace Informes
