#pragma once

#include <QLabel>
#include <QLineEdit>

// The lookup image beside a card's epigraph field: shown while that field has the focus, it
// opens the epigraph lookup as Ctrl+L does. The card installs its event filter on it and calls
// enfocado when any field gets the focus.
class BotonEpigrafe : public QLabel {
public:
    explicit BotonEpigrafe(QWidget* ventana) : QLabel(QStringLiteral("..."), ventana) {
        setObjectName(QStringLiteral("ImBrw"));
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::Panel);
        setFixedWidth(22);
        setToolTip(QStringLiteral("Consultar (Ctrl+L)"));
        setCursor(Qt::PointingHandCursor);
        hide();
    }

    // Beside the epigraph field when it is the one entered, hidden for any other.
    void enfocado(const QLineEdit* campo, const QLineEdit* epigrafe) {
        if (campo != epigrafe || !epigrafe) {
            hide();
            return;
        }
        const QRect g = epigrafe->geometry();
        setGeometry(g.right() + 4, g.top(), width(), g.height());
        show();
        raise();
    }
};
