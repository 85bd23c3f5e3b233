#include "forms/output/borrador.h"

#include "core/impresion.h"
#include "core/tratar_error.h"
#include "forms/engine/hoja_impreso.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/paginas_impreso.h"
#include "platform/error_sistema.h"
#include "platform/report/destino_impresion.h"
#include "platform/report/salida_informe.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"
#include "platform/ui/twips.h"

#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <vector>

namespace {

bool EsModeloDe(const QString& modelo, std::initializer_list<const char*> lista) {
    for (const char* m : lista)
        if (modelo == QLatin1String(m)) return true;
    return false;
}

bool SinTextoEnSlot(const ImpresoCargado& impreso, int hoja, int slot) {
    return impreso.Hojas(hoja, slot).ValorAlfa.trimmed().isEmpty();
}

bool SinTextoEnCasilla(const ImpresoCargado& impreso, int hoja, int numero) {
    return impreso.campo(hoja, numero).ValorAlfa.trimmed().isEmpty();
}

// The paper of a page picture: its size in twips, turned so that it stands as the picture does.
QPageLayout PapelDeImagen(QSize pixeles) {
    const double ancho = pixeles.width() * TwipsPorPixel / 20.0; // points
    const double alto = pixeles.height() * TwipsPorPixel / 20.0;
    const bool apaisada = ancho > alto;
    const QPageSize tamano(apaisada ? QSizeF(alto, ancho) : QSizeF(ancho, alto), QPageSize::Point,
                           QString(), QPageSize::FuzzyMatch);
    return QPageLayout(tamano, apaisada ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

struct PaginaBorrador {
    int hoja;
    QImage imagen;
};

// Every picture first, so that a missing one stops the draft before anything is printed.
std::vector<PaginaBorrador> LeerImagenes(const Borrador& b, const QList<int>& hojas) {
    std::vector<PaginaBorrador> paginas;
    paginas.reserve(hojas.size());
    for (int hoja : hojas) {
        const QString ruta = ImagenBorrador(b.carpeta, b.modelo, b.periodo, hoja);
        QImageReader lector(ruta);
        QImage imagen = lector.read();
        if (imagen.isNull())
            throw ErrorSistema(ErroresFichero::FicheroNoEncontrado,
                               QStringLiteral("No se encuentra la imagen de la hoja: ") + ruta);
        paginas.push_back({hoja, std::move(imagen)});
    }
    return paginas;
}

[[noreturn]] void FalloImpresora() {
    throw ErrorSistema(kErrorImpresora, QStringLiteral("Error de impresora."));
}

} // namespace

QFont FuenteBorrador(const QString& modelo) {
    HojaImpreso auxiliar;
    auxiliar.fijarPuntos(TamanoFuente(modelo));
    return auxiliar.fuenteCampos();
}

QString ImagenBorrador(const QString& carpeta, const QString& modelo, const QString& periodo,
                       int hoja) {
    const bool unaImagen = EsModeloDe(modelo, {"002", "003", "008"});
    return carpeta + modelo + u'E' + (periodo == u"A" ? u'A' : u'1') +
           QStringLiteral("%1").arg(unaImagen ? 1 : hoja, 2, 10, QChar(u'0')) +
           QStringLiteral(".JPG");
}

bool HojaVaciaBorrador(const ImpresoCargado& impreso, const QString& modelo, int hoja) {
    if (modelo == u"001") return SinTextoEnSlot(impreso, hoja, 4);
    if (EsModeloDe(modelo, {"002", "003", "007"})) return SinTextoEnSlot(impreso, hoja, 2);
    if (modelo == u"008") return SinTextoEnSlot(impreso, hoja, 14);
    if (modelo == u"180") return SinTextoEnCasilla(impreso, hoja, 4);
    if (modelo == u"190") return SinTextoEnCasilla(impreso, hoja, 6);
    // The summary sheet by the declarant's NIF, which it always carries.
    if (modelo == u"347") return SinTextoEnCasilla(impreso, hoja, hoja == 33 ? 5 : 6);
    return false;
}

QList<int> HojasBorrador(const ImpresoCargado& impreso, const QString& modelo, bool todas,
                         int actual) {
    if (!todas) return {actual};
    QList<int> hojas;
    for (int hoja = 1; hoja <= impreso.numeroHojas(); ++hoja)
        if (!HojaVaciaBorrador(impreso, modelo, hoja)) hojas.append(hoja);
    return hojas;
}

void PintarHojas(QPagedPaintDevice& destino, const QList<QSize>& tamanos,
                 const std::function<void(QPainter& pintor, int indice)>& pintarHoja) {
    if (tamanos.isEmpty()) return;
    QPageLayout papel = PapelDeImagen(tamanos.front());
    destino.setPageLayout(papel);
    QPainter pintor;
    if (!pintor.begin(&destino)) FalloImpresora();
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < tamanos.size(); ++i) {
        if (i > 0) {
            const QPageLayout siguiente = PapelDeImagen(tamanos[i]);
            if (!siguiente.isEquivalentTo(papel)) {
                papel = siguiente;
                destino.setPageLayout(papel);
            }
            if (!destino.newPage()) FalloImpresora();
        }
        pintor.save();
        pintor.resetTransform();
        // One unit a picture pixel, so that the boxes fall on the picture as on the screen.
        pintor.scale(destino.logicalDpiX() * TwipsPorPixel / 1440.0,
                     destino.logicalDpiY() * TwipsPorPixel / 1440.0);
        pintarHoja(pintor, i);
        pintor.restore();
    }
    if (!pintor.end()) FalloImpresora();
}

void PintarBorrador(QPagedPaintDevice& destino, const Borrador& b, const QList<int>& hojas) {
    const std::vector<PaginaBorrador> paginas = LeerImagenes(b, hojas);
    QList<QSize> tamanos;
    for (const PaginaBorrador& pagina : paginas)
        tamanos.append(pagina.imagen.size());
    PintarHojas(destino, tamanos, [&](QPainter& pintor, int i) {
        DibujarHojaBorrador(pintor, *b.impreso, paginas[i].hoja, paginas[i].imagen, b.fuente);
    });
}

void DibujarHojaBorrador(QPainter& pintor, const ImpresoCargado& impreso, int hoja,
                         const QImage& imagen, const QFont& fuente) {
    pintor.drawImage(QPointF(0, 0), imagen);
    pintor.setFont(fuente);
    // The picture comes fresh from its file: nothing under the boxes to erase, and erasing
    // their areas would cut the rules of the page beside them. Each value takes its colour, as
    // on the screen.
    for (int slot = 0; slot < kCamposHoja; ++slot) {
        const CampoImpreso& campo = impreso.Hojas(hoja, slot);
        if (campo.vacio()) break;
        pintor.setPen(ColorCampo(campo));
        DibujarCampo(pintor, campo, 0, 0, 0, DestinoDibujo::Imagen);
    }
}

void GuardarBorradorPdf(const Borrador& b, const QList<int>& hojas, const QString& ruta) {
    Informes::EscribirPdf(ruta, QStringLiteral("Modelo ") + b.modelo, [&](QPdfWriter& pdf) {
        pdf.setResolution(300);
        PintarBorrador(pdf, b, hojas);
    });
}

void ImprimirBorradorEn(QPrinter& impresora, const Borrador& b, const QList<int>& hojas) {
    QList<int> elegidas = hojas;
    if (impresora.printRange() == QPrinter::PageRange && impresora.fromPage() > 0) {
        const int desde = std::clamp(impresora.fromPage(), 1, int(hojas.size()));
        const int hasta = std::clamp(impresora.toPage(), desde, int(hojas.size()));
        elegidas = hojas.mid(desde - 1, hasta - desde + 1);
    }
    // The page is painted at the paper's corner; what the printer cannot reach is left out.
    impresora.setFullPage(true);
    Informes::PintarEnDestino(
        impresora, [&](QPagedPaintDevice& destino) { PintarBorrador(destino, b, elegidas); });
}

void OpBorrador(const Borrador& b, int hojaActual) {
    try {
        bool todas = true;
        if (EsModeloDe(b.modelo, {"303", "001", "002", "003", "007", "008"})) {
            const Dialogos::Respuesta r = Dialogos::Mensaje(
                QStringLiteral("\rPulse <Sí> para imprimir todas las hojas \r\r"
                               "Pulse <No> para imprimir solo la hoja actual"),
                Dialogos::Botones::SiNoCancelar + Dialogos::Icono::Pregunta +
                    Dialogos::Defecto::Segundo,
                QStringLiteral("Imprimir"));
            if (r == Dialogos::Respuesta::Cancelar) return;
            todas = r == Dialogos::Respuesta::Si;
        }
        const QList<int> hojas = HojasBorrador(*b.impreso, b.modelo, todas, hojaActual);
        if (hojas.isEmpty()) return;
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setDocName(QStringLiteral("Modelo ") + b.modelo);
        if (!Informes::ElegirDestinoImpresion(impresora, QStringLiteral("Imprimir"),
                                              int(hojas.size())))
            return;
        PunteroEspera espera;
        ImprimirBorradorEn(impresora, b, hojas);
    } catch (const ErrorSistema& e) {
        TratarError(QStringLiteral("Imprimir"), QStringLiteral("OpBorrador()"), e);
    }
}
