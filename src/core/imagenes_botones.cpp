#include "core/imagenes_botones.h"

#include "platform/ui/twips.h"

#include <QLabel>

namespace {

QPixmap Imagen(const QString& nombre) {
    return QPixmap(u":/iconos/" + nombre + u".png");
}

} // namespace

QPixmap ImagenMov(int indice) {
    return indice >= 0 && indice <= 4 ? Imagen(u"mov" + QString::number(indice)) : QPixmap();
}

QPixmap ImagenOp(int indice) {
    return indice >= 0 && indice <= 6 ? Imagen(u"op" + QString::number(indice)) : QPixmap();
}

QPixmap ImagenDesactivo() {
    return Imagen(QStringLiteral("desactivo"));
}

QPixmap ImagenInfo() {
    return Imagen(QStringLiteral("info"));
}

void CubrirBoton(QLabel* etiqueta, const QLabel* imagen) {
    if (!etiqueta || !imagen)
        return;
    const int lado = TwipsAPixeles(570);
    etiqueta->setText(QString());
    etiqueta->setGeometry(imagen->x(), imagen->y(), lado, lado);
    etiqueta->raise();
}

void CargarBotoneraNotas(QLabel* imOp0, QLabel* imOp1, QLabel* lbOp0, QLabel* lbOp1) {
    if (imOp0)
        imOp0->setPixmap(ImagenOp(0));
    if (imOp1)
        imOp1->setPixmap(ImagenOp(2));
    for (QLabel* l : {lbOp0, lbOp1})
        if (l)
            l->unsetCursor();
    CubrirBoton(lbOp0, imOp0);
    CubrirBoton(lbOp1, imOp1);
}
