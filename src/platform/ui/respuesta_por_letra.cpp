#include "platform/ui/respuesta_por_letra.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <QWidget>

RespuestaPorLetra::RespuestaPorLetra(QWidget* ventana) : QObject(ventana), ventana_(ventana) {
    // Keys the focused button does not take come up to the window.
    ventana->installEventFilter(this);
}

void RespuestaPorLetra::anadir(QAbstractButton* boton) {
    botones_.append(boton);
    boton->installEventFilter(this);
}

QAbstractButton* RespuestaPorLetra::botonDe(int tecla) const {
    for (QAbstractButton* boton : botones_) {
        if (!boton || !boton->isVisible() || !boton->isEnabled())
            continue;
        const QKeySequence letra = boton->shortcut();
        if (!letra.isEmpty() && letra[0].key() == tecla)
            return boton;
    }
    return nullptr;
}

bool RespuestaPorLetra::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == ventana_ && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (!(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            if (QAbstractButton* boton = botonDe(tecla->key())) {
                boton->click();
                return true;
            }
    } else if (evento->type() == QEvent::Shortcut &&
               !static_cast<QShortcutEvent*>(evento)->isAmbiguous()) {
        // Alt and the letter.
        for (QAbstractButton* boton : botones_)
            if (boton == objeto) {
                boton->click();
                return true;
            }
    }
    return QObject::eventFilter(objeto, evento);
}
