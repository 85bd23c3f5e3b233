#include "forms/engine/hoja_impreso.h"

#include "forms/engine/campo_impreso.h"
#include "forms/engine/formato_campo.h"
#include "forms/engine/impreso_cargado.h"
#include "platform/ui/twips.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// On the picture a twip position becomes its whole pixel.
int PixelDeTwips(int twips) {
    return twips / TwipsPorPixel;
}

// The area a box's value is erased over, as the page shows it: one pixel more to the right and
// one above.
QRect AreaCampo(const CampoImpreso& c, int dx, int dy) {
    const int x0 = PixelDeTwips(dx + c.PCurrX);
    const int y0 = PixelDeTwips(dy + c.PCurrY - 15);
    const int x1 = PixelDeTwips(dx + c.PCurrX + c.PAncho + 15);
    const int y1 = PixelDeTwips(dy + c.PCurrY + c.PAlto);
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

void Borrar(QPainter& p, const QRect& area, const QImage* fondo) {
    if (fondo && !fondo->isNull())
        p.drawImage(area, *fondo, area);
    else
        p.fillRect(area, Qt::white);
}

bool AlineadoDerecha(const CampoImpreso& c) {
    return c.esNumerico();
}

} // namespace

QColor ColorCampo(const CampoImpreso& campo) {
    if ((campo.TipoCampo == u'N' || campo.TipoCampo == u'P') && campo.ValorNume < 0)
        return QColor(255, 0, 0);
    return QColor(0, 0, 255);
}

void DibujarCampo(QPainter& p, const CampoImpreso& campo, int desplazamientoX, int desplazamientoY,
                  int anchoColumna, DestinoDibujo destino) {
    if (campo.PAncho <= 0) return;
    const QString texto = FormatoCampo(campo);
    if (texto.isEmpty()) return;
    const bool textoPlano = destino == DestinoDibujo::Impresora && anchoColumna > 0;
    int y = desplazamientoY + campo.PCurrY;
    if (textoPlano) y = static_cast<int>(std::floor(campo.PCurrY / 255.0 + 0.5)) * 240;
    int x = desplazamientoX + campo.PCurrX;
    if (AlineadoDerecha(campo)) x += campo.PAncho;
    if (textoPlano) x = anchoColumna * (x / 150);
    const QFontMetrics metricas(p.font(), p.device());
    const int ancho = metricas.horizontalAdvance(texto);
    if (destino == DestinoDibujo::Imagen) {
        x = PixelDeTwips(x);
        y = PixelDeTwips(y);
    }
    if (AlineadoDerecha(campo)) x -= ancho;
    p.drawText(QRect(x, y, ancho, metricas.height()), Qt::AlignLeft | Qt::AlignTop, texto);
}

void MostrarCampo(QPainter& p, const ImpresoCargado& impreso, int hoja, int desplazamientoX,
                  int desplazamientoY, int anchoColumna, DestinoDibujo destino,
                  const QImage* fondo) {
    const QColor azul(0, 0, 255);
    p.setPen(azul);
    for (int slot = 0; slot < kCamposHoja; ++slot) {
        const CampoImpreso& c = impreso.Hojas(hoja, slot);
        if (c.vacio()) break;
        if (c.PAncho <= 0) continue;
        if (destino == DestinoDibujo::Imagen) {
            Borrar(p, AreaCampo(c, desplazamientoX, desplazamientoY), fondo);
            p.setPen(ColorCampo(c));
        }
        DibujarCampo(p, c, desplazamientoX, desplazamientoY, anchoColumna, destino);
    }
    p.setPen(azul);
}

HojaImpreso::HojaImpreso(QWidget* padre) : QWidget(padre), dibujo_(*this) {
    setFocusPolicy(Qt::NoFocus);
    fijarPuntos(9.75);
    vaciar(QSize(1, 1));
}

void HojaImpreso::fijarPuntos(double puntos) {
    // In pixels, so that the page draws the same on any screen: the picture is drawn at 96 dots
    // per inch.
    fuente_ = QFont(QStringLiteral("Sans Serif"));
    fuente_.setPixelSize(static_cast<int>(std::lround(puntos * 96.0 / 72.0)));
    for (QObject* hijo : children())
        if (auto* w = qobject_cast<QWidget*>(hijo)) w->setFont(fuente_);
}

bool HojaImpreso::cargarImagen(const QString& ruta) {
    QImage imagen;
    if (!imagen.load(ruta)) return false;
    lienzo_ = imagen.convertToFormat(QImage::Format_RGB32);
    fondo_ = lienzo_;
    setFixedSize(lienzo_.size());
    update();
    return true;
}

void HojaImpreso::vaciar(QSize tamano) {
    lienzo_ = QImage(tamano.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    lienzo_.fill(Qt::white);
    fondo_ = lienzo_;
    setFixedSize(lienzo_.size());
    update();
}

void HojaImpreso::mostrarCampos(const ImpresoCargado& impreso, int hoja, int desplazamientoX,
                                int desplazamientoY) {
    QPainter p(&lienzo_);
    p.setFont(fuente_);
    MostrarCampo(p, impreso, hoja, desplazamientoX, desplazamientoY, 0, DestinoDibujo::Imagen,
                 &fondo_);
    update();
}

void HojaImpreso::dibujarCampo(const CampoImpreso& campo, int desplazamientoX,
                               int desplazamientoY) {
    if (campo.PAncho <= 0) return;
    QPainter p(&lienzo_);
    p.setFont(fuente_);
    const QRect area = AreaCampo(campo, desplazamientoX, desplazamientoY);
    Borrar(p, area, &fondo_);
    p.setPen(ColorCampo(campo));
    DibujarCampo(p, campo, desplazamientoX, desplazamientoY, 0, DestinoDibujo::Imagen);
    update(area);
}

void HojaImpreso::refrescarCampo(CampoImpreso& campo, const QString& valor, int desplazamientoX,
                                 int desplazamientoY) {
    AsignarValorCampo(campo, valor);
    dibujarCampo(campo, desplazamientoX, desplazamientoY);
}

void HojaImpreso::paintEvent(QPaintEvent* evento) {
    QPainter p(this);
    p.drawImage(evento->rect(), lienzo_, evento->rect());
}

void HojaImpreso::mouseReleaseEvent(QMouseEvent* evento) {
    const QPointF punto = evento->position() * TwipsPorPixel;
    Q_EMIT soltado(punto, evento->button(), evento->modifiers());
}
