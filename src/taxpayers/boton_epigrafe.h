#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

// The look of a card's lookup image ("ImBrw"): a small panel, hidden until its field is entered.
inline void PrepararBotonConsulta(QLabel* boton, const QString& ayuda) {
    boton->setObjectName(QStringLiteral("ImBrw"));
    boton->setAlignment(Qt::AlignCenter);
    boton->setFrameShape(QFrame::Panel);
    boton->setFixedWidth(22);
    boton->setToolTip(ayuda);
    boton->setCursor(Qt::PointingHandCursor);
    boton->hide();
}

// A lookup image for a card of its own: its clicks reach the card's event filter.
inline QLabel* CrearBotonConsulta(QWidget* ventana, const QString& ayuda) {
    auto* boton = new QLabel(QStringLiteral("..."), ventana);
    PrepararBotonConsulta(boton, ayuda);
    boton->installEventFilter(ventana);
    return boton;
}

// Shows the lookup image just right of its field, level with it and above the card.
inline void MostrarBotonConsulta(QLabel* boton, const QWidget* campo) {
    const QRect g = campo->geometry();
    boton->setGeometry(g.right() + 4, g.top(), boton->width(), g.height());
    boton->show();
    boton->raise();
}

// An event of the lookup image, as the card's event filter gets it: a left click runs consultar
// and is taken; any other goes on to the image.
template <class Consultar>
bool FiltrarBotonConsulta(const QEvent* evento, Consultar consultar) {
    if (evento->type() != QEvent::MouseButtonRelease ||
        static_cast<const QMouseEvent*>(evento)->button() != Qt::LeftButton)
        return false;
    consultar();
    return true;
}

// The lookup image beside a card's epigraph field: shown while that field has the focus, it
// opens the epigraph lookup as Ctrl+L does. The card installs its event filter on it and calls
// enfocado when any field gets the focus.
class BotonEpigrafe : public QLabel {
public:
    explicit BotonEpigrafe(QWidget* ventana) : QLabel(QStringLiteral("..."), ventana) {
        PrepararBotonConsulta(this, QStringLiteral("Consultar (Ctrl+L)"));
    }

    // Beside the epigraph field when it is the one entered, hidden for any other.
    void enfocado(const QLineEdit* campo, const QLineEdit* epigrafe) {
        if (campo != epigrafe || !epigrafe) {
            hide();
            return;
        }
        MostrarBotonConsulta(this, epigrafe);
    }
};
