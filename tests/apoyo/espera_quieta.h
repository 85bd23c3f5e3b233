#pragma once

#include "platform/ui/teclas_adelantadas.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Whether the program has done all it was given: no key held, and an event posted behind every
// pending one came through, look after look. It looks at each turn of a short timer, so that the
// timers of the test itself (one that answers a window as it opens) get their turn first. No clock
// is read: on a busy machine it only takes longer. Keys held for a window that does not come are
// handed on by the program itself, so a wait for them ends too.
class Quietud : public QObject {
public:
    Quietud() {
        enviar();
        QObject::connect(&reloj_, &QTimer::timeout, this, [this] { mirar(); });
        reloj_.start(kIntervaloMs);
    }

    bool quieta() const { return seguidas_ >= kVueltas; }
    void reiniciar() { seguidas_ = 0; }

protected:
    bool event(QEvent* evento) override {
        if (evento->type() != Tipo())
            return QObject::event(evento);
        enVuelo_ = false;
        return true;
    }

private:
    // A chain of events, each posted while the one before is dealt with, comes through one turn
    // of the loop after another.
    static constexpr int kVueltas = 10;
    static constexpr int kIntervaloMs = 20;

    static QEvent::Type Tipo() {
        static const auto tipo = static_cast<QEvent::Type>(QEvent::registerEventType());
        return tipo;
    }
    void enviar() {
        enVuelo_ = true;
        QCoreApplication::postEvent(this, new QEvent(Tipo()), Qt::LowEventPriority);
    }
    void mirar() {
        if (enVuelo_) {
            seguidas_ = 0;
            return;
        }
        seguidas_ = TeclasAdelantadas::Retenidas() == 0 ? seguidas_ + 1 : 0;
        enviar();
    }

    bool enVuelo_ = false;
    int seguidas_ = 0;
    QTimer reloj_;
};

// Turns the event loop until listo() holds or the program is quiet; whether listo() held.
inline bool EsperarQuieto(const std::function<bool()>& listo) {
    Quietud quietud;
    while (!listo()) {
        if (quietud.quieta())
            return listo();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// While it lives, closes a modal window left waiting on a quiet program (its keys went astray)
// and fails the test with its title, instead of leaving the test hanging.
class GuardaQuieta {
public:
    GuardaQuieta() {
        QObject::connect(&reloj_, &QTimer::timeout, [this] {
            if (!QApplication::activeModalWidget()) {
                quietud_.reiniciar();
                return;
            }
            if (!quietud_.quieta())
                return;
            while (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "quedó abierta la ventana «" << modal->windowTitle().toStdString()
                              << "», esperando teclas que no llegaron";
                if (auto* dialogo = qobject_cast<QDialog*>(modal))
                    dialogo->reject();
                modal->hide();
            }
            quietud_.reiniciar();
        });
        reloj_.start(20);
    }

private:
    Quietud quietud_;
    QTimer reloj_;
};
