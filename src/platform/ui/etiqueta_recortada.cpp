#include "platform/ui/etiqueta_recortada.h"

#include <QFontMetrics>
#include <QResizeEvent>

void MostrarRecortado(QLabel* etiqueta, const QString& texto, int ancho, const QFont& letra) {
    const QString visible = QFontMetrics(letra).elidedText(texto, Qt::ElideRight, ancho);
    etiqueta->setText(visible);
    etiqueta->setToolTip(visible == texto ? QString() : texto);
}

EtiquetaRecortada::EtiquetaRecortada(QWidget* padre) : QLabel(padre) {
    // Its text asks its window for no room: the label takes what the layout gives it.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void EtiquetaRecortada::ponerTexto(const QString& texto) {
    entero_ = texto;
    MostrarRecortado(this, entero_, contentsRect().width(), font());
}

void EtiquetaRecortada::resizeEvent(QResizeEvent* evento) {
    QLabel::resizeEvent(evento);
    MostrarRecortado(this, entero_, contentsRect().width(), font());
}
