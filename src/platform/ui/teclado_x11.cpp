#include "platform/ui/teclado_x11.h"

#include "platform/ui/puerta_teclado.h"
#include "platform/ui/teclas_adelantadas.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// Keys wait at most this long for a settled window, and a key sent back at most this long for its
// return, before they go on as they are; the wait counts while the program is idle.
constexpr int kPlazoMs = 3000;
constexpr int kSondeoMs = 25;
// The input extension's events of a button going down or up.
constexpr std::uint16_t kBotonPulsado = 4;
constexpr std::uint16_t kBotonSoltado = 5;

class PuertaX11 : public QObject, public QAbstractNativeEventFilter {
public:
    PuertaX11(xcb_connection_t* conexion, QObject* padre) : QObject(padre), conexion_(conexion) {
        const char nombre[] = "XInputExtension";
        const xcb_query_extension_cookie_t consulta =
            xcb_query_extension(conexion_, sizeof nombre - 1, nombre);
        if (xcb_query_extension_reply_t* r = xcb_query_extension_reply(conexion_, consulta, nullptr)) {
            if (r->present)
                entrada_ = r->major_opcode;
            std::free(r);
        }
        sondeo_.setSingleShot(true);
        sondeo_.setInterval(kSondeoMs);
        connect(&sondeo_, &QTimer::timeout, this, [this] { soltar(); });
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { soltar(); });
        QCoreApplication::instance()->installNativeEventFilter(this);
        qApp->installEventFilter(this);
    }
    ~PuertaX11() override {
        if (QCoreApplication* aplicacion = QCoreApplication::instance()) {
            aplicacion->removeEventFilter(this);
            aplicacion->removeNativeEventFilter(this);
        }
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show && objeto->isWindowType()) {
            auto* ventana = static_cast<QWindow*>(objeto);
            if (ventana->modality() != Qt::NonModal)
                connect(ventana, &QWindow::visibleChanged, this, &PuertaX11::alOcultar,
                        Qt::UniqueConnection);
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override {
        if (tipo != "xcb_generic_event_t")
            return false;
        const auto* evento = static_cast<const xcb_generic_event_t*>(mensaje);
        const std::uint8_t clase = evento->response_type & 0x7f;
        if (clase == XCB_KEY_PRESS || clase == XCB_KEY_RELEASE) {
            PuertaTeclado::Crudo crudo;
            std::memcpy(crudo.data(), evento, crudo.size());
            if (puerta_.tecla(crudo, abierta()) == PuertaTeclado::Paso::Entra) {
                atender();
                return false;
            }
            soltar();
            return true;
        }
        if (esBoton(evento)) {
            puerta_.boton();
            atender();
        }
        return false;
    }

private:
    // A modal window about to go: the window under it takes the keyboard before the display
    // unmaps it. Left to the window manager, the focus would go nowhere in between, and a key
    // typed then would be lost before the program could hold it.
    void alOcultar(bool visible) {
        auto* ventana = qobject_cast<QWindow*>(sender());
        if (visible || !ventana || ventana != QGuiApplication::focusWindow())
            return;
        QWindow* debajo = ventana->transientParent();
        if (!debajo || !debajo->isVisible())
            return;
        xcb_set_input_focus(conexion_, XCB_INPUT_FOCUS_PARENT,
                            static_cast<xcb_window_t>(debajo->winId()), XCB_CURRENT_TIME);
        xcb_flush(conexion_);
    }

    bool esBoton(const xcb_generic_event_t* evento) const {
        const std::uint8_t clase = evento->response_type & 0x7f;
        if (clase == XCB_BUTTON_PRESS || clase == XCB_BUTTON_RELEASE)
            return true;
        if (clase != XCB_GE_GENERIC || entrada_ == 0)
            return false;
        const auto* generico = reinterpret_cast<const xcb_ge_generic_event_t*>(evento);
        return generico->extension == entrada_ &&
               (generico->event_type == kBotonPulsado || generico->event_type == kBotonSoltado);
    }

    // Whether keys may go in now: a window is settled, or keys have waited too long for one and
    // go on as they are.
    bool abierta() {
        if (TeclasAdelantadas::VentanaAsentada()) {
            sinAsentar_.invalidate();
            return true;
        }
        if (!sinAsentar_.isValid())
            sinAsentar_.start();
        return sinAsentar_.elapsed() >= kPlazoMs;
    }

    // Once the program has dealt with what went in (a posted call runs after the batch of the
    // display's events it came in, and after any window that opened), the next key may go.
    void atender() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                puerta_.atendida();
                soltar();
            },
            Qt::QueuedConnection);
    }

    void soltar() {
        if (puerta_.enCamino()) {
            if (enviada_.elapsed() < kPlazoMs) {
                sondeo_.start();
                return;
            }
            puerta_.perdida();
        }
        if (!puerta_.esperando())
            return;
        QWindow* asentada = TeclasAdelantadas::VentanaAsentada();
        const auto evento =
            puerta_.siguiente(abierta(), asentada ? static_cast<std::uint32_t>(asentada->winId()) : 0);
        if (!evento) {
            if (!puerta_.pendiente())
                sondeo_.start();
            return;
        }
        enviada_.start();
        xcb_send_event(conexion_, 0, PuertaTeclado::Ventana(*evento), XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(evento->data()));
        xcb_flush(conexion_);
        sondeo_.start();
    }

    xcb_connection_t* conexion_;
    std::uint8_t entrada_ = 0;
    PuertaTeclado puerta_;
    QElapsedTimer sinAsentar_; // since keys found no settled window
    QElapsedTimer enviada_;    // since the key on its way was sent back
    QTimer sondeo_;
};

} // namespace

QObject* InstalarPuertaX11(QObject* padre) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    return new PuertaX11(x11->connection(), padre);
}
