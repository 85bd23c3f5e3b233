#include "platform/ui/teclas_adelantadas.h"

#include "platform/ui/teclado_x11.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <memory>

namespace TeclasAdelantadas {

namespace {

// How long held keys wait for a settled window (counted while the program waits for one) before
// they go where the program would send them now: a window manager that never activates a window
// must not swallow the keyboard.
constexpr int kPlazoMs = 3000;
// How often a wait looks again when no change of focus tells it to.
constexpr int kSondeoMs = 25;

bool EsTecla(QEvent::Type tipo) {
    return tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease || tipo == QEvent::InputMethod;
}

QWindow* VentanaDe(QObject* receptor) {
    if (receptor->isWindowType())
        return static_cast<QWindow*>(receptor);
    return static_cast<QWidget*>(receptor)->window()->windowHandle();
}

// Where a key goes in the window that takes keys: its focus widget, as the platform's delivery
// would have chosen it.
QObject* FocoDe(QWindow* ventana) {
    if (QWidget* foco = QApplication::focusWidget(); foco && VentanaDe(foco) == ventana)
        return foco;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == ventana)
            return w->focusWidget() ? w->focusWidget() : w;
    return ventana;
}

class Retenedor : public QObject {
public:
    Retenedor() : QObject(qApp) {
        espera_.setSingleShot(true);
        espera_.setInterval(kSondeoMs);
        connect(&espera_, &QTimer::timeout, this, [this] { programar(); });
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { programar(); });
        qApp->installEventFilter(this);
        InstalarPuertaX11(this);
    }
    // Also destroyed with the application, which has then already let its filters go.
    ~Retenedor() override {
        if (QCoreApplication* aplicacion = QCoreApplication::instance())
            aplicacion->removeEventFilter(this);
    }

    int retenidas() const { return static_cast<int>(retenidas_.size()); }

    void enviarPropia(QObject* destino, QEvent* evento) {
        propias_.insert(evento);
        QCoreApplication::postEvent(destino, evento);
    }

protected:
    bool eventFilter(QObject* receptor, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if (!EsTecla(tipo) && tipo != QEvent::ShortcutOverride)
            return false;
        if (evento == entregando_ || !(receptor->isWidgetType() || receptor->isWindowType()))
            return false;
        // The program's own keys (sent while it deals with a key, or posted to move on) belong
        // to the key before them: they go before those typed ahead.
        const bool propia = propias_.remove(evento) ||
                            (entregando_ && QThread::currentThread()->loopLevel() == nivelEntrega_);
        if (propia ? !fueraDeSitio(receptor) : !retener(receptor))
            return false;
        if (tipo == QEvent::ShortcutOverride) {
            // Taken as the focus widget's own key, so that it comes here as a key press, held.
            evento->accept();
            return true;
        }
        Retenida r{std::unique_ptr<QEvent>(evento->clone()), receptor};
        if (propia)
            retenidas_.insert(retenidas_.begin() + propiasRetenidas_++, std::move(r));
        else
            retenidas_.push_back(std::move(r));
        programar();
        return true;
    }

private:
    struct Retenida {
        std::unique_ptr<QEvent> evento;
        QPointer<QObject> receptor;
    };

    bool retener(QObject* receptor) const { return !retenidas_.empty() || fueraDeSitio(receptor); }

    // No window is settled, or the key is aimed at another one.
    bool fueraDeSitio(QObject* receptor) const {
        QWindow* asentada = VentanaAsentada();
        if (!asentada)
            return true;
        // A popup takes the keys of the window it belongs to.
        if (QApplication::activePopupWidget())
            return false;
        return VentanaDe(receptor) != asentada;
    }

    void programar() {
        if (programado_ || retenidas_.empty())
            return;
        programado_ = true;
        QMetaObject::invokeMethod(this, [this] { entregar(); }, Qt::QueuedConnection);
    }

    // One held key to the focus of the settled window; the next one once the program has dealt
    // with it and with what it queued meanwhile.
    void entregar() {
        programado_ = false;
        if (retenidas_.empty())
            return;
        QObject* destino = nullptr;
        QWindow* asentada = VentanaAsentada();
        if (asentada)
            sinAsentar_.invalidate();
        else if (!sinAsentar_.isValid())
            sinAsentar_.start();
        if (asentada) {
            destino = FocoDe(asentada);
        } else if (sinAsentar_.elapsed() >= kPlazoMs) {
            QWidget* modal = QApplication::activeModalWidget();
            destino = modal ? (modal->focusWidget() ? modal->focusWidget() : modal)
                            : retenidas_.front().receptor.data();
        } else {
            espera_.start();
            return;
        }
        Retenida r = std::move(retenidas_.front());
        retenidas_.pop_front();
        if (propiasRetenidas_ > 0)
            --propiasRetenidas_;
        if (destino) {
            QEvent* const anterior = entregando_;
            const int nivelAnterior = nivelEntrega_;
            entregando_ = r.evento.get();
            nivelEntrega_ = QThread::currentThread()->loopLevel();
            // The key may open a window whose own loop delivers the next ones.
            QCoreApplication::sendEvent(destino, r.evento.get());
            entregando_ = anterior;
            nivelEntrega_ = nivelAnterior;
        }
        programar();
    }

    std::deque<Retenida> retenidas_;
    // The program's own keys held, at the head of the line.
    std::size_t propiasRetenidas_ = 0;
    QSet<const QEvent*> propias_;
    QEvent* entregando_ = nullptr;
    int nivelEntrega_ = 0; // the event loop the key being delivered is dealt with in
    bool programado_ = false;
    QElapsedTimer sinAsentar_; // since held keys found no settled window
    QTimer espera_;
};

QPointer<Retenedor>& Instalado() {
    static QPointer<Retenedor> retenedor;
    return retenedor;
}

} // namespace

void Instalar() {
    if (!Instalado() && qApp)
        Instalado() = new Retenedor;
}

void Quitar() {
    delete Instalado().data();
}

QWindow* VentanaAsentada() {
    QWindow* foco = QGuiApplication::focusWindow();
    if (!foco || !foco->isVisible())
        return nullptr;
    QWindow* modal = QGuiApplication::modalWindow();
    if (modal && modal != foco && !modal->isAncestorOf(foco, QWindow::IncludeTransients))
        return nullptr;
    return foco;
}

void EnviarPropia(QObject* destino, QEvent* evento) {
    if (Instalado())
        Instalado()->enviarPropia(destino, evento);
    else
        QCoreApplication::postEvent(destino, evento);
}

int Retenidas() {
    return Instalado() ? Instalado()->retenidas() : 0;
}

} // namespace TeclasAdelantadas
