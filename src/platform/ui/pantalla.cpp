#include "platform/ui/pantalla.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
QSize gFijado;
}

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

} // namespace Pantalla
