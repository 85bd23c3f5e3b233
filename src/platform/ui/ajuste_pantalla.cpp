#include "platform/ui/ajuste_pantalla.h"

#include "platform/ui/pantalla.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const QString kNombreArea = QStringLiteral("AreaPantalla");
const QString kNombreAjuste = QStringLiteral("AjustePantalla");

// Moves every control of the window, with its layout if it has one, into a scroll area that
// fills the window. The controls keep their places and the content keeps the window's size.
QScrollArea* Envolver(QWidget* ventana) {
    const QSize interior = ventana->size();
    // Made inside the window first, so that the controls moved into it keep their tab order.
    auto* contenido = new QWidget(ventana);
    contenido->setObjectName(QStringLiteral("ContenidoPantalla"));
    if (QLayout* disposicion = ventana->layout()) {
        // A window's layout has wider margins than a control's: it keeps the ones it had.
        const QMargins margenes = disposicion->contentsMargins();
        contenido->setLayout(disposicion);
        disposicion->setContentsMargins(margenes);
    }
    const QObjectList hijos = ventana->children();
    for (QObject* hijo : hijos) {
        auto* control = qobject_cast<QWidget*>(hijo);
        if (!control || control == contenido || control->isWindow())
            continue;
        const bool oculto = control->isHidden();
        const QRect sitio = control->geometry();
        control->setParent(contenido);
        control->setGeometry(sitio);
        if (!oculto)
            control->show();
    }
    contenido->setMinimumSize(interior);
    contenido->resize(interior);

    auto* area = new QScrollArea(ventana);
    area->setObjectName(kNombreArea);
    area->setFrameShape(QFrame::NoFrame);
    // Tab and Enter go from field to field, never to the area or its bars.
    area->setFocusPolicy(Qt::NoFocus);
    area->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    area->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(contenido);
    auto* marco = new QVBoxLayout(ventana);
    marco->setContentsMargins(0, 0, 0, 0);
    marco->addWidget(area);
    area->show();
    ventana->setMinimumSize(0, 0);
    ventana->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    // The field the keys move to comes into view, the whole of it where it can.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* ahora) {
        if (!ahora || !area->widget() || !area->widget()->isAncestorOf(ahora))
            return;
        const QRect sitio(ahora->mapTo(area->widget(), QPoint(0, 0)), ahora->size());
        area->ensureVisible(sitio.center().x(), sitio.center().y(), sitio.width() / 2 + 4,
                            sitio.height() / 2 + 4);
    });
    return area;
}

// The window as large as its content with the bars it needs, within the room there is, and
// centred in it.
void Dimensionar(QWidget* ventana, QScrollArea* area, const QRect& sitio, const QMargins& marco,
                 const QSize& cabe) {
    const QSize contenido = area->widget()->minimumSize().expandedTo(area->widget()->sizeHint());
    const int barraVertical = area->verticalScrollBar()->sizeHint().width();
    const int barraHorizontal = area->horizontalScrollBar()->sizeHint().height();
    int ancho = contenido.width();
    int alto = contenido.height();
    if (alto > cabe.height())
        ancho += barraVertical;
    if (ancho > cabe.width())
        alto += barraHorizontal;
    if (alto > cabe.height() && contenido.height() <= cabe.height())
        ancho += barraVertical; // the horizontal bar made the vertical one needed
    const QSize tamano(std::min(ancho, cabe.width()), std::min(alto, cabe.height()));
    ventana->resize(tamano);
    // The area takes its size at once, so that its bars are right from the first showing.
    area->setGeometry(ventana->rect());
    const QSize fuera = tamano.grownBy(marco);
    ventana->move(sitio.left() + std::max(0, (sitio.width() - fuera.width()) / 2),
                  sitio.top() + std::max(0, (sitio.height() - fuera.height()) / 2));
}

void Ajustar(QWidget* ventana) {
    // A maximised window takes the screen as it is: resizing it would undo that.
    if (ventana->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect sitio = Pantalla::Disponible();
    const QMargins marco = Pantalla::Marco(ventana);
    const QSize cabe = sitio.size().shrunkBy(marco);
    // A small window is widened to show its whole title, as far as the screen lets it.
    const int titulo = std::min(Pantalla::AnchoTitulo(ventana->windowTitle()), cabe.width());
    if (ventana->width() < titulo && ventana->maximumWidth() >= ventana->minimumWidth()) {
        if (ventana->minimumWidth() == ventana->maximumWidth()) ventana->setFixedWidth(titulo);
        else ventana->setMinimumWidth(titulo);
        ventana->resize(titulo, ventana->height());
    }
    QScrollArea* area = AreaDePantalla(ventana);
    if (!area) {
        if (ventana->width() <= cabe.width() && ventana->height() <= cabe.height())
            return;
        area = Envolver(ventana);
    }
    Dimensionar(ventana, area, sitio, marco, cabe);
}

class AjustePantalla : public QObject {
public:
    explicit AjustePantalla(QWidget* ventana) : QObject(ventana) {
        setObjectName(kNombreAjuste);
        ventana->installEventFilter(this);
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show && objeto == parent())
            Ajustar(static_cast<QWidget*>(objeto));
        return false;
    }
};

} // namespace

void AjustarAPantalla(QWidget* ventana) {
    if (!ventana || ventana->findChild<QObject*>(kNombreAjuste, Qt::FindDirectChildrenOnly))
        return;
    new AjustePantalla(ventana);
}

QScrollArea* AreaDePantalla(const QWidget* ventana) {
    return ventana ? ventana->findChild<QScrollArea*>(kNombreArea, Qt::FindDirectChildrenOnly)
                   : nullptr;
}
