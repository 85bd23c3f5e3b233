#include "platform/ui/ajuste_pantalla.h"

#include "platform/ui/pantalla.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kFilas = 24;
constexpr int kColumnas = 4;

// The injected screen for as long as it lives.
class ConPantalla {
public:
    explicit ConPantalla(QSize pixeles) { Pantalla::Fijar(pixeles * TwipsPorPixel); }
    ~ConPantalla() { Pantalla::Fijar(QSize()); }
};

// A window of captioned fields, 4 columns of 24 rows, about 1200 x 700: placed by hand, or by a
// layout. The last caption is hidden.
std::unique_ptr<QWidget> Rejilla(bool conDisposicion) {
    auto v = std::make_unique<QWidget>(nullptr, Qt::Window);
    auto* rejilla = conDisposicion ? new QGridLayout(v.get()) : nullptr;
    for (int i = 0; i < kFilas * kColumnas; ++i) {
        auto* rotulo = new QLabel(QStringLiteral("Campo %1").arg(i), v.get());
        auto* campo = new QLineEdit(v.get());
        campo->setObjectName(QStringLiteral("Cmp%1").arg(i));
        campo->setFixedWidth(180);
        const int fila = i % kFilas, columna = i / kFilas;
        if (rejilla) {
            rejilla->addWidget(rotulo, fila, 2 * columna);
            rejilla->addWidget(campo, fila, 2 * columna + 1);
        } else {
            rotulo->setGeometry(12 + columna * 300, 12 + fila * 28, 100, 20);
            campo->setGeometry(112 + columna * 300, 12 + fila * 28, 180, 20);
        }
        if (i == kFilas * kColumnas - 1)
            rotulo->hide();
    }
    if (!rejilla)
        v->resize(1212, 12 + kFilas * 28 + 12);
    return v;
}

// The fields in the order Tab visits them.
QList<QWidget*> OrdenTab(QWidget* ventana) {
    QList<QWidget*> orden;
    QWidget* w = ventana;
    while ((w = w->nextInFocusChain()) != ventana)
        if (qobject_cast<QLineEdit*>(w))
            orden.append(w);
    return orden;
}

} // namespace

// A window is put in a scroll area only when it does not fit the screen, whether laid out by
// hand or by a layout. Then it fits the screen, its controls keep their places, what was hidden
// stays hidden, the tab order is the same, and the area scrolls the way the window is too large.
TEST(AjustarAPantalla, SoloLaVentanaQueNoCabeSeDesplaza) {
    struct Caso {
        QSize pantalla;
        bool conDisposicion;
        bool ancha, alta;
    };
    const Caso casos[] = {
        {{1280, 800}, false, false, false}, {{1280, 800}, true, false, false},
        {{1024, 800}, false, true, false},  {{1280, 600}, true, false, true},
        {{1024, 600}, false, true, true},   {{1024, 600}, true, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1x%2 %3")
                         .arg(c.pantalla.width())
                         .arg(c.pantalla.height())
                         .arg(c.conDisposicion ? "disposición" : "a mano")
                         .toStdString());
        const ConPantalla pantalla(c.pantalla);
        std::unique_ptr<QWidget> v = Rejilla(c.conDisposicion);
        AjustarAPantalla(v.get());
        const QList<QWidget*> orden = OrdenTab(v.get());
        v->ensurePolished();
        v->adjustSize();
        QHash<QWidget*, QRect> sitios;
        for (QWidget* w : v->findChildren<QWidget*>())
            sitios.insert(w, QRect(w->mapTo(v.get(), QPoint(0, 0)), w->size()));
        const QSize disenada = v->size();
        v->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        EXPECT_LE(v->frameGeometry().width(), c.pantalla.width());
        EXPECT_LE(v->frameGeometry().height(), c.pantalla.height());
        QScrollArea* area = AreaDePantalla(v.get());
        ASSERT_EQ(area != nullptr, c.ancha || c.alta);
        EXPECT_EQ(OrdenTab(v.get()), orden);
        QWidget* superficie = area ? area->widget() : v.get();
        for (auto [w, sitio] : sitios.asKeyValueRange())
            EXPECT_EQ(QRect(w->mapTo(superficie, QPoint(0, 0)), w->size()), sitio)
                << w->objectName().toStdString();
        const auto rotulos = v->findChildren<QLabel*>();
        EXPECT_EQ(std::count_if(rotulos.begin(), rotulos.end(),
                                [&](QLabel* l) { return !l->isVisibleTo(v.get()); }),
                  1);
        if (area) {
            EXPECT_TRUE(QRect(QPoint(0, 0), c.pantalla).contains(v->frameGeometry()));
            EXPECT_EQ(superficie->size(), disenada);
            EXPECT_EQ(area->horizontalScrollBar()->maximum() > 0, c.ancha);
            EXPECT_EQ(area->verticalScrollBar()->maximum() > 0, c.alta);
            EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);
        }
    }
}

// In a window that scrolls, the field the focus moves to comes into view.
TEST(AjustarAPantalla, ElCampoConElFocoSeVe) {
    const ConPantalla pantalla(QSize(800, 500));
    std::unique_ptr<QWidget> v = Rejilla(false);
    AjustarAPantalla(v.get());
    v->show();
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v.get()));
    QScrollArea* area = AreaDePantalla(v.get());
    ASSERT_TRUE(area);
    const auto visto = [&](const char* nombre) {
        auto* campo = v->findChild<QLineEdit*>(QString::fromLatin1(nombre));
        campo->setFocus();
        return area->viewport()->rect().contains(
            QRect(campo->mapTo(area->viewport(), QPoint(0, 0)), campo->size()));
    };
    EXPECT_TRUE(visto("Cmp95"));  // bottom right
    EXPECT_TRUE(visto("Cmp0"));   // top left
    EXPECT_TRUE(visto("Cmp47"));  // bottom of the second column
}
