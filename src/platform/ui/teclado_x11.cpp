#include "platform/ui/teclado_x11.h"

#include "platform/ui/espera_ventana.h"
#include "platform/ui/puerta_teclado.h"
#include "platform/ui/teclas_adelantadas.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

constexpr int kSondeoMs = EsperaVentana::kTramoMs / 2;
// The input extension's events of a button going down or up.
constexpr std::uint16_t kBotonXI2Pulsado = 4;
constexpr std::uint16_t kBotonXI2Soltado = 5;

// A button event of the input extension as the connection hands it over (the connection keeps the
// full sequence number at byte 32): what a click needs to be sent back as a core event.
struct BotonXI2 {
    std::uint8_t tipo;
    std::uint8_t extension;
    std::uint16_t secuencia;
    std::uint32_t largo;
    std::uint16_t clase;
    std::uint16_t dispositivo;
    std::uint32_t tiempo;
    std::uint32_t boton;
    std::uint32_t raiz;
    std::uint32_t ventana;
    std::uint32_t hija;
    std::uint32_t secuenciaCompleta;
    std::int32_t raizX, raizY, ventanaX, ventanaY; // 16.16 fixed point
    std::uint16_t largoBotones, largoValores;
    std::uint16_t origen;
    std::uint8_t relleno[2];
    std::uint32_t marcas;
    std::uint32_t modificadoresBase, modificadoresFijados, modificadoresBloqueados,
        modificadoresEfectivos;
};
static_assert(sizeof(BotonXI2) == 80);

// The device's own copy of a click, which the program does not act on: the display sends it as
// the event of the device itself (a pointer's copy names the pointer and, as its source, the
// device). The wheel's steps are taken from the device's copies: they are the ones that count.
bool CopiaDelDispositivo(const BotonXI2& xi) {
    return xi.dispositivo == xi.origen && (xi.boton < 4 || xi.boton > 7);
}

// The same click as a core button event, which the program's windows also take.
PuertaTeclado::Crudo ComoBotonCore(const BotonXI2& xi) {
    xcb_button_press_event_t core{};
    core.response_type = xi.clase == kBotonXI2Pulsado ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
    core.detail = static_cast<xcb_button_t>(xi.boton);
    core.time = xi.tiempo;
    core.root = xi.raiz;
    core.event = xi.ventana;
    core.child = xi.hija;
    core.root_x = static_cast<std::int16_t>(xi.raizX >> 16);
    core.root_y = static_cast<std::int16_t>(xi.raizY >> 16);
    core.event_x = static_cast<std::int16_t>(xi.ventanaX >> 16);
    core.event_y = static_cast<std::int16_t>(xi.ventanaY >> 16);
    core.state = static_cast<std::uint16_t>(xi.modificadoresEfectivos & 0xff);
    core.same_screen = 1;
    PuertaTeclado::Crudo crudo;
    static_assert(sizeof core == sizeof crudo);
    std::memcpy(crudo.data(), &core, crudo.size());
    return crudo;
}

// A click whose turn comes while a modal window lies under the pointer goes to that window.
void SobreLaVentanaModal(PuertaTeclado::Crudo& crudo) {
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || !modal->isVisible())
        return;
    xcb_button_press_event_t boton;
    std::memcpy(&boton, crudo.data(), sizeof boton);
    const qreal escala = modal->devicePixelRatio();
    const QPoint dentro = modal->mapFromGlobal(QPoint(qRound(boton.root_x / escala),
                                                      qRound(boton.root_y / escala)));
    if (!QRect(QPoint(), modal->size()).contains(dentro))
        return;
    boton.event = static_cast<xcb_window_t>(modal->winId());
    boton.child = XCB_NONE;
    boton.event_x = static_cast<std::int16_t>(qRound(dentro.x() * escala));
    boton.event_y = static_cast<std::int16_t>(qRound(dentro.y() * escala));
    std::memcpy(crudo.data(), &boton, sizeof boton);
}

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
        reloj_.start();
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
        PuertaTeclado::Crudo crudo;
        if (clase == XCB_KEY_PRESS || clase == XCB_KEY_RELEASE || clase == XCB_BUTTON_PRESS ||
            clase == XCB_BUTTON_RELEASE) {
            std::memcpy(crudo.data(), evento, crudo.size());
        } else if (esBotonXI2(evento)) {
            BotonXI2 xi;
            std::memcpy(&xi, evento, sizeof xi);
            crudo = ComoBotonCore(xi);
            if (CopiaDelDispositivo(xi)) {
                // Goes on as it came: it only keeps the place of the pointer's copy.
                puerta_.anunciada(crudo);
                sondeo_.start();
                return false;
            }
        } else {
            return false;
        }
        // Let in, the event goes on as the display sent it; held, it is sent back in its turn.
        if (puerta_.tecla(crudo, TeclasAdelantadas::Abierta(), TeclasAdelantadas::Retenidas() > 0) ==
            PuertaTeclado::Paso::Entra) {
            atender();
            return false;
        }
        soltar();
        return true;
    }

private:
    // A modal window about to go: the window that takes the keys after it takes the keyboard
    // before the display unmaps it. Left to the window manager, the focus would go nowhere in
    // between, and a key typed then would be lost before the program could hold it. That is the
    // window under it, or the modal window that asked it before being made active: the window under
    // the question is blocked by the one that asked, and Qt drops the keys of a blocked window.
    void alOcultar(bool visible) {
        auto* ventana = qobject_cast<QWindow*>(sender());
        if (visible || !ventana)
            return;
        QWindow* debajo = TeclasAdelantadas::VentanaTrasCerrar(ventana);
        if (!debajo || !debajo->isVisible())
            return;
        // On a busy machine the window manager may have given it the keyboard before the program
        // has heard so: the display is asked.
        if (ventana != QGuiApplication::focusWindow() && !tieneElTeclado(ventana))
            return;
        xcb_set_input_focus(conexion_, XCB_INPUT_FOCUS_PARENT,
                            static_cast<xcb_window_t>(debajo->winId()), XCB_CURRENT_TIME);
        xcb_flush(conexion_);
    }

    bool tieneElTeclado(QWindow* ventana) const {
        xcb_get_input_focus_reply_t* r =
            xcb_get_input_focus_reply(conexion_, xcb_get_input_focus(conexion_), nullptr);
        if (!r)
            return false;
        const bool suyo = r->focus == static_cast<xcb_window_t>(ventana->winId());
        std::free(r);
        return suyo;
    }

    // Whether another client holds the pointer (a window manager that has frozen it until it has
    // looked at a click): a grab of the program's own is refused then, and at once given back when
    // not. Not asked while the program holds the pointer itself or a button is down: its own grab
    // must not be touched.
    bool punteroRetenido(std::uint32_t raiz) const {
        if (QGuiApplication::mouseButtons() != Qt::NoButton || QWidget::mouseGrabber() ||
            QApplication::activePopupWidget() || raiz == 0)
            return false;
        xcb_grab_pointer_reply_t* r = xcb_grab_pointer_reply(
            conexion_,
            xcb_grab_pointer(conexion_, 1, raiz, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                             XCB_NONE, XCB_CURRENT_TIME),
            nullptr);
        if (!r)
            return false;
        const std::uint8_t estado = r->status;
        std::free(r);
        if (estado == XCB_GRAB_STATUS_SUCCESS) {
            xcb_ungrab_pointer(conexion_, XCB_CURRENT_TIME);
            xcb_flush(conexion_);
        }
        return estado == XCB_GRAB_STATUS_ALREADY_GRABBED || estado == XCB_GRAB_STATUS_FROZEN;
    }

    bool esBotonXI2(const xcb_generic_event_t* evento) const {
        if ((evento->response_type & 0x7f) != XCB_GE_GENERIC || entrada_ == 0)
            return false;
        const auto* generico = reinterpret_cast<const xcb_ge_generic_event_t*>(evento);
        return generico->extension == entrada_ &&
               (generico->event_type == kBotonXI2Pulsado || generico->event_type == kBotonXI2Soltado);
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
            // Given up only once the program has waited for it, idle, for long: its window went.
            if (vuelta_.mirar(reloj_.elapsed(), false) != EsperaVentana::Estado::Vencida) {
                sondeo_.start();
                return;
            }
            puerta_.perdida();
        }
        if (!puerta_.aguardaCopia()) {
            copia_.mirar(reloj_.elapsed(), true);
        } else {
            // Waited for however long another client holds the pointer; given up once none does
            // and the program has waited for it, idle, for long: the window manager kept it.
            const bool retenido = punteroRetenido(PuertaTeclado::Raiz(puerta_.primera()));
            if (copia_.mirar(reloj_.elapsed(), false, !retenido) != EsperaVentana::Estado::Vencida) {
                sondeo_.start();
                return;
            }
            puerta_.sinCopia();
            copia_.mirar(reloj_.elapsed(), true);
        }
        if (!puerta_.esperando())
            return;
        // To the settled window; once it has been waited for too long, to the window awaited, as the
        // program's own held keys go: the window a key was typed in may be one that a modal window
        // blocks, where Qt would drop it.
        QWindow* destino = TeclasAdelantadas::VentanaAsentada();
        if (!destino)
            destino = TeclasAdelantadas::VentanaEsperada();
        auto evento = puerta_.siguiente(TeclasAdelantadas::Abierta(),
                                        destino ? static_cast<std::uint32_t>(destino->winId()) : 0);
        if (!evento) {
            if (!puerta_.pendiente())
                sondeo_.start();
            return;
        }
        if (PuertaTeclado::EsBoton(*evento))
            SobreLaVentanaModal(*evento);
        // Its return is awaited from now.
        vuelta_.mirar(reloj_.elapsed(), true);
        vuelta_.mirar(reloj_.elapsed(), false);
        xcb_send_event(conexion_, 0, PuertaTeclado::Ventana(*evento), XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(evento->data()));
        xcb_flush(conexion_);
        sondeo_.start();
    }

    xcb_connection_t* conexion_;
    std::uint8_t entrada_ = 0;
    PuertaTeclado puerta_;
    QElapsedTimer reloj_;
    EsperaVentana vuelta_; // the return of the event on its way
    EsperaVentana copia_;  // the pointer's copy of a click announced
    QTimer sondeo_;
};

} // namespace

QObject* InstalarPuertaX11(QObject* padre) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    return new PuertaX11(x11->connection(), padre);
}
