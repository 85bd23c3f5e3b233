#include "maintenance/lista_campo.h"

#include "core/propiedades_control.h"
#include "maintenance/formato_campo.h"
#include "ventana_mantenimiento_base_prueba.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool Activar(QWidget& ventana) {
    ventana.show();
    ventana.activateWindow();
    return QTest::qWaitForWindowActive(&ventana);
}

void Pulsar(Qt::Key tecla) {
    QTest::keyClick(QApplication::focusWidget(), tecla);
    QApplication::processEvents();
}

QStringList Textos(const QListWidget* lista) {
    QStringList textos;
    for (int i = 0; i < lista->count(); ++i)
        textos << lista->item(i)->text();
    return textos;
}

} // namespace

// Twips of the window: a field at (1500, 600), 1200 wide and 300 high, in a window 6000 wide.
TEST(PosicionLista, BajoElCampo) {
    const QRect campo(1500, 600, 1200, 300);
    struct Caso {
        const char* parte;
        QRect lista;
    };
    const Caso casos[] = {
        {"****03", QRect(1500, 915, 1215, 615)},
        {"200005", QRect(1500, 915, 2000, 1005)},
        {"449901", QRect(1500, 915, 4499, 225)},
        {"450001", QRect(-1785, 915, 4500, 225)}, // would reach the window's edge: moved left
                                                  // to end 15 right of the field
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.parte);
        EXPECT_EQ(PosicionLista(campo, 6000, ParteLista::Leer(QString::fromUtf8(c.parte))), c.lista);
    }
    // A list of 3000 under a field near the right edge.
    EXPECT_EQ(PosicionLista(QRect(4500, 0, 1200, 300), 6000, ParteLista::Leer(QStringLiteral("300004"))),
              QRect(2715, 315, 3000, 810));
}

TEST(MostrarLista, TextosDeLaListaYElegido) {
    VentanaPrueba v(QStringLiteral("Socios"), {{3, "LA2  ****02No|No|Sí|Sí"}, {4, "A15  @"}});
    QListWidget* lista = v.LsCmp();
    v.Cmp(3)->setText(QStringLiteral("Sí"));
    MostrarLista(lista, v.Cmp(3));
    EXPECT_FALSE(lista->isHidden());
    EXPECT_EQ(Textos(lista), QStringList({QStringLiteral("No"), QStringLiteral("Sí")}));
    EXPECT_EQ(lista->currentRow(), 1);
    EXPECT_EQ(Tag(lista), QStringLiteral("3"));
    const QRect campo = v.Cmp(3)->geometry();
    EXPECT_EQ(lista->geometry(), QRect(campo.left(), campo.bottom() + 2, campo.width() + 1, 28));

    // A text not in the list, or in another case, opens it on the first item.
    v.Cmp(3)->setText(QStringLiteral("sí"));
    MostrarLista(lista, v.Cmp(3));
    EXPECT_EQ(lista->currentRow(), 0);

    MostrarLista(lista, v.Cmp(4));
    EXPECT_TRUE(lista->isHidden());
}

// The main path on a window: the list opens as the field is entered, Down goes into it, Enter
// chooses and moves on past the field; Esc goes back to the field unchanged.
TEST(ElegirDeLista, EnterEligeYSigue) {
    VentanaPrueba v(QStringLiteral("Socios"),
                    {{3, "LA2  ****02No|No|Sí|Sí"}, {4, "A15  @"}});
    v.Cmp(3)->setText(QStringLiteral("No"));
    ASSERT_TRUE(Activar(v));
    v.Cmp(3)->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(v.LsCmp()->isVisible());

    Pulsar(Qt::Key_Down);
    ASSERT_TRUE(v.LsCmp()->hasFocus());
    Pulsar(Qt::Key_Down);
    Pulsar(Qt::Key_Escape);
    EXPECT_TRUE(v.Cmp(3)->hasFocus());
    EXPECT_EQ(v.Cmp(3)->text(), QStringLiteral("No"));
    EXPECT_TRUE(Tag(v.LbOp(1)).isEmpty());

    // Enter moves the focus on at once: what is typed straight after it, before the window runs
    // anything else, goes into the next field rather than into the list field, which would drop
    // it.
    for (Qt::Key tecla : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
        QTest::keyClick(QApplication::focusWidget(), tecla);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Gestor"));
    EXPECT_EQ(v.Cmp(3)->text(), QStringLiteral("Sí"));
    EXPECT_EQ(Tag(v.LbOp(1)), QStringLiteral("*"));
    EXPECT_TRUE(v.Cmp(4)->hasFocus());
    EXPECT_EQ(v.Cmp(4)->text(), QStringLiteral("Gestor"));
    EXPECT_FALSE(v.LsCmp()->isVisible());
}

TEST(ElegirDeLista, DobleClicElige) {
    VentanaPrueba v(QStringLiteral("Socios"),
                    {{3, "LA2  ****02No|No|Sí|Sí"}, {4, "A15  @"}});
    ASSERT_TRUE(Activar(v));
    v.Cmp(3)->setFocus();
    QApplication::processEvents();
    QListWidget* lista = v.LsCmp();
    lista->scrollToItem(lista->item(1));
    const QRect fila = lista->visualItemRect(lista->item(1));
    // The first click of the pair, then the second as the system reports it.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, fila.center());
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, fila.center());
    QApplication::processEvents();
    EXPECT_EQ(v.Cmp(3)->text(), QStringLiteral("Sí"));
    EXPECT_TRUE(v.Cmp(4)->hasFocus());
}
