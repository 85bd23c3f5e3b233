#pragma once

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

// Runs events until the window is hidden or destroyed: how a window opened modally from the
// main window's table is waited for.
inline void EsperarVentanaCerrada(QWidget* ventana) {
    class Vigia : public QObject {
    public:
        explicit Vigia(QEventLoop& bucle) : bucle_(bucle) {}

    protected:
        bool eventFilter(QObject*, QEvent* evento) override {
            if (evento->type() == QEvent::Hide)
                bucle_.quit();
            return false;
        }

    private:
        QEventLoop& bucle_;
    };
    QPointer<QWidget> vigilada(ventana);
    QEventLoop bucle;
    Vigia vigia(bucle);
    ventana->installEventFilter(&vigia);
    QObject::connect(ventana, &QObject::destroyed, &bucle, &QEventLoop::quit);
    if (vigilada && vigilada->isVisible())
        bucle.exec();
    if (vigilada)
        vigilada->removeEventFilter(&vigia);
}
