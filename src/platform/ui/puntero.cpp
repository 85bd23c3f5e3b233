#include "platform/ui/puntero.h"

#include <QCursor>
#include <QGuiApplication>

PunteroEspera::PunteroEspera() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

PunteroEspera::~PunteroEspera() {
    QGuiApplication::restoreOverrideCursor();
}

void PunteroPorDefecto() {
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}
