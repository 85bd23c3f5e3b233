#include "platform/ui/pantalla.h"

#include "platform/ui/twips.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {
QSize gFijado;
// Screens this low keep windows where they were laid out.
constexpr int kAltoMinimoParaCentrar = 8000;
} // namespace

namespace Pantalla {

QSize TamanoTwips() {
    if (!gFijado.isEmpty())
        return gFijado;
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return QSize(800 * 15, 600 * 15);
    return pantalla->geometry().size() * 15;
}

void Fijar(QSize twips) {
    gFijado = twips;
}

QRect Disponible() {
    if (!gFijado.isEmpty())
        return QRect(QPoint(0, 0), TwipsAPixeles(gFijado));
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return QRect(0, 0, 800, 600);
    return pantalla->availableGeometry();
}

QMargins Marco(const QWidget* ventana) {
    QMargins marco = kMarcoMinimo;
    if (ventana && ventana->isWindow()) {
        const QRect fuera = ventana->frameGeometry();
        const QRect dentro = ventana->geometry();
        marco.setLeft(std::max(marco.left(), dentro.left() - fuera.left()));
        marco.setTop(std::max(marco.top(), dentro.top() - fuera.top()));
        marco.setRight(std::max(marco.right(), fuera.right() - dentro.right()));
        marco.setBottom(std::max(marco.bottom(), fuera.bottom() - dentro.bottom()));
    }
    return marco;
}

int AnchoTitulo(const QString& titulo) {
    if (titulo.trimmed().isEmpty()) return 0;
    QFont fuente = QGuiApplication::font();
    fuente.setBold(true);
    fuente.setPointSizeF(fuente.pointSizeF() * 1.1);
    // The icon at the left, and minimise, maximise and close at the right.
    constexpr int kIconoYBotones = 140;
    return QFontMetrics(fuente).horizontalAdvance(titulo.trimmed()) + kIconoYBotones;
}

} // namespace Pantalla

void CentrarFormulario(QWidget* ventana, int vertical, int horizontal) {
    if (!ventana) return;
    const QSize pantalla = Pantalla::TamanoTwips();
    if (pantalla.height() <= kAltoMinimoParaCentrar) return;
    const QSize tamano = PixelesATwips(ventana->frameGeometry().size());
    const QPoint esquina((pantalla.width() - tamano.width()) / 2 + horizontal,
                         (pantalla.height() - tamano.height()) / 2 + vertical);
    ventana->move(TwipsAPixeles(esquina));
}
