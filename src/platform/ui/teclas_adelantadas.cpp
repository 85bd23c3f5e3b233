#include "platform/ui/teclas_adelantadas.h"

#include "platform/ui/espera_ventana.h"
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

// How often a wait looks again when no change of focus tells it to (the wait runs out only on an
// idle program: EsperaVentana).
constexpr int kSondeoMs = EsperaVentana::kTramoMs / 2;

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

// What is held of a key. Qt tries a key from the display as a shortcut before it reaches a widget
// (Alt and a button's letter), and a key the program sends, not one from the display, as it
// reaches one: held keys are handed over as the program's own, so that a shortcut held stays one.
std::unique_ptr<QEvent> Copia(QEvent* evento) {
    if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::KeyRelease)
        return std::unique_ptr<QEvent>(evento->clone());
    const auto* tecla = static_cast<const QKeyEvent*>(evento);
    auto copia = std::make_unique<QKeyEvent>(tecla->type(), tecla->key(), tecla->modifiers(),
                                             tecla->nativeScanCode(), tecla->nativeVirtualKey(),
                                             tecla->nativeModifiers(), tecla->text(),
                                             tecla->isAutoRepeat(), static_cast<quint16>(tecla->count()));
    copia->setTimestamp(tecla->timestamp());
    return copia;
}

class Retenedor : public QObject {
public:
    Retenedor() : QObject(qApp) {
        sondeo_.setSingleShot(true);
        sondeo_.setInterval(kSondeoMs);
        connect(&sondeo_, &QTimer::timeout, this, [this] { programar(); });
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* foco) {
            if (foco)
                anotarActiva(foco);
            programar();
        });
        reloj_.start();
        qApp->installEventFilter(this);
        InstalarPuertaX11(this);
    }
    // Also destroyed with the application, which has then already let its filters go.
    ~Retenedor() override {
        if (QCoreApplication* aplicacion = QCoreApplication::instance())
            aplicacion->removeEventFilter(this);
    }

    int retenidas() const { return static_cast<int>(retenidas_.size()); }
    QWindow* esperada() const { return ventanaEsperada(); }

    // A window is settled, or none has been for too long; while one is awaited, the program
    // asks for its activation once the window manager is slow to give it.
    EsperaVentana::Estado esperarVentana() {
        QWindow* esperada = ventanaEsperada();
        const EsperaVentana::Estado estado = espera_.mirar(
            reloj_.elapsed(), VentanaAsentada() != nullptr, !esperada || esperada->isExposed());
        if (estado == EsperaVentana::Estado::PedirActivacion) {
            if (esperada)
                esperada->requestActivate();
            return EsperaVentana::Estado::Espera;
        }
        return estado;
    }

    void enviarPropia(QObject* destino, QEvent* evento) {
        propias_.insert(evento);
        QCoreApplication::postEvent(destino, evento);
    }

    void enviarPropiaAhora(QObject* destino, QEvent* evento) {
        propias_.insert(evento);
        QCoreApplication::sendEvent(destino, evento);
        propias_.remove(evento);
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
        Retenida r{Copia(evento), receptor};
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
        switch (esperarVentana()) {
        case EsperaVentana::Estado::Asentada:
            destino = FocoDe(VentanaAsentada());
            break;
        case EsperaVentana::Estado::Vencida: {
            QWindow* esperada = ventanaEsperada();
            destino = esperada ? FocoDe(esperada) : retenidas_.front().receptor.data();
            break;
        }
        default:
            sondeo_.start();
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

    // The windows made active, the last one last, each once.
    void anotarActiva(QWindow* ventana) {
        activas_.removeAll(nullptr);
        activas_.removeAll(ventana);
        activas_.append(ventana);
        if (activas_.size() > kActivasRecordadas)
            activas_.removeFirst();
    }

    // The window held keys wait for: the modal window coming up, else the one a held key was
    // aimed at, else the last one active that is still up and not blocked (the window under a
    // modal window that went); of a window hidden, the one it stood over.
    QWindow* ventanaEsperada() const {
        const auto arriba = [](QWindow* ventana) {
            while (ventana && !ventana->isVisible())
                ventana = ventana->transientParent();
            QWindow* modal = QGuiApplication::modalWindow();
            const bool bloqueada =
                ventana && modal && modal != ventana && !modal->isAncestorOf(ventana, QWindow::IncludeTransients);
            return bloqueada ? nullptr : ventana;
        };
        if (QWindow* modal = QGuiApplication::modalWindow(); modal && modal->isVisible())
            return modal;
        if (!retenidas_.empty() && retenidas_.front().receptor)
            if (QWindow* ventana = arriba(VentanaDe(retenidas_.front().receptor)))
                return ventana;
        for (auto i = activas_.crbegin(); i != activas_.crend(); ++i)
            if (QWindow* ventana = arriba(i->data()))
                return ventana;
        return nullptr;
    }

    std::deque<Retenida> retenidas_;
    // The program's own keys held, at the head of the line.
    std::size_t propiasRetenidas_ = 0;
    QSet<const QEvent*> propias_;
    QEvent* entregando_ = nullptr;
    int nivelEntrega_ = 0; // the event loop the key being delivered is dealt with in
    bool programado_ = false;
    QElapsedTimer reloj_;
    EsperaVentana espera_;
    static constexpr int kActivasRecordadas = 16;
    QList<QPointer<QWindow>> activas_;
    QTimer sondeo_;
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

void EnviarPropiaAhora(QObject* destino, QEvent* evento) {
    if (Instalado())
        Instalado()->enviarPropiaAhora(destino, evento);
    else
        QCoreApplication::sendEvent(destino, evento);
}

QWindow* VentanaEsperada() {
    return Instalado() ? Instalado()->esperada() : nullptr;
}

QWindow* VentanaTrasCerrar(QWindow* cerrada) {
    if (!cerrada)
        return nullptr;
    QWindow* debajo = cerrada->transientParent();
    // The modal window on the screen, the last one made, that blocks the window under the
    // closing one.
    QWindow* modal = nullptr;
    for (QWindow* ventana : QGuiApplication::topLevelWindows()) {
        if (ventana == cerrada || ventana->modality() != Qt::ApplicationModal ||
            !ventana->isVisible() || !ventana->isExposed() ||
            cerrada->isAncestorOf(ventana, QWindow::IncludeTransients))
            continue;
        if (debajo && (ventana == debajo || ventana->isAncestorOf(debajo, QWindow::IncludeTransients)))
            continue;
        modal = ventana;
    }
    return modal ? modal : debajo;
}

int Retenidas() {
    return Instalado() ? Instalado()->retenidas() : 0;
}

bool Abierta() {
    if (!Instalado())
        return true;
    return Instalado()->retenidas() == 0 &&
           Instalado()->esperarVentana() != EsperaVentana::Estado::Espera;
}

} // namespace TeclasAdelantadas
