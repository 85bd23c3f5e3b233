#include "core/filtro_campo.h"

#include "core/propiedades_control.h"
#include "platform/ui/dialogos_guion.h"
#include "ventana_mantenimiento_prueba.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool Activar(QWidget& ventana) {
    ventana.show();
    ventana.activateWindow();
    return QTest::qWaitForWindowActive(&ventana);
}

// A key on whatever has the focus, as the keyboard gives it.
void Pulsar(Qt::Key tecla, Qt::KeyboardModifiers estado = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), tecla, estado);
    QApplication::processEvents();
}

// A window of plain fields: a text, an integer and an amount.
class VentanaCampos3 : public QWidget {
public:
    VentanaCampos3() {
        const char* formatos[] = {"A15  @", "N06  @", "D1102@"};
        for (int i = 0; i < 3; ++i) {
            campo[i] = new QLineEdit(this);
            campo[i]->setGeometry(10, 10 + 25 * i, 120, 20);
            PonerTag(campo[i], QString::fromLatin1(formatos[i]));
            FiltroCampo::Instalar(campo[i]);
        }
    }
    QLineEdit* campo[3];
};

} // namespace

TEST(FiltroCampo, EnterYFlechasMuevenElFoco) {
    VentanaCampos3 v;
    ASSERT_TRUE(Activar(v));
    v.campo[0]->setFocus();
    v.campo[0]->setText(QStringLiteral("ab"));

    Pulsar(Qt::Key_Return);
    EXPECT_TRUE(v.campo[1]->hasFocus());
    Pulsar(Qt::Key_Down);
    EXPECT_TRUE(v.campo[2]->hasFocus());
    Pulsar(Qt::Key_Up);
    EXPECT_TRUE(v.campo[1]->hasFocus());
    Pulsar(Qt::Key_Enter, Qt::KeypadModifier); // the keypad's Enter moves as well
    EXPECT_TRUE(v.campo[2]->hasFocus());

    // With a modifier held nothing moves, and Enter still types nothing.
    v.campo[0]->setFocus();
    Pulsar(Qt::Key_Return, Qt::ShiftModifier);
    Pulsar(Qt::Key_Down, Qt::ControlModifier);
    Pulsar(Qt::Key_Up, Qt::AltModifier);
    EXPECT_TRUE(v.campo[0]->hasFocus());
    EXPECT_EQ(v.campo[0]->text(), QStringLiteral("ab"));
}

TEST(FiltroCampo, TeclasSegunElFormato) {
    VentanaCampos3 v;
    ASSERT_TRUE(Activar(v));

    v.campo[0]->setFocus();
    QTest::keyClicks(v.campo[0], QStringLiteral("a-1,."));
    EXPECT_EQ(v.campo[0]->text(), QStringLiteral("a-1,."));

    v.campo[1]->setFocus();
    QTest::keyClicks(v.campo[1], QStringLiteral("12a-3,"));
    EXPECT_EQ(v.campo[1]->text(), QStringLiteral("123"));
    QTest::keyClick(v.campo[1], Qt::Key_Backspace);
    EXPECT_EQ(v.campo[1]->text(), QStringLiteral("12"));

    v.campo[2]->setFocus();
    QTest::keyClicks(v.campo[2], QStringLiteral("12.5-"));
    EXPECT_EQ(v.campo[2]->text(), QStringLiteral("-12,5"));
    QTest::keyClick(v.campo[2], Qt::Key_Home);
    QTest::keyClicks(v.campo[2], QStringLiteral(",7")); // to the comma, then the first decimal
    EXPECT_EQ(v.campo[2]->text(), QStringLiteral("-12,75"));
    QTest::keyClicks(v.campo[2], QStringLiteral("-"));
    EXPECT_EQ(v.campo[2]->text(), QStringLiteral("12,75"));

    v.campo[2]->clear();
    QTest::keyClicks(v.campo[2], QStringLiteral(".5"));
    EXPECT_EQ(v.campo[2]->text(), QStringLiteral("0,500"));
}

// On a master-data window the field is entered and left as the focus comes and goes; a visit to
// another window is neither.
TEST(FiltroCampo, EntraYSaleDelCampo) {
    VentanaPrueba v(QStringLiteral("Socios"), {0, 1});
    ASSERT_TRUE(Activar(v));
    v.Cmp(0)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(v.operaciones, QStringList({QStringLiteral("entra Cmp0"), QStringLiteral("lista Cmp0")}));
    EXPECT_EQ(Tag(v.LbMov(0)), QStringLiteral("0"));

    QTest::keyClicks(v.Cmp(0), QStringLiteral("x"));
    Pulsar(Qt::Key_Return);
    EXPECT_TRUE(v.Cmp(1)->hasFocus());
    EXPECT_EQ(Tag(v.LbOp(1)), QStringLiteral("*"));
    EXPECT_EQ(v.operaciones.mid(2), QStringList({QStringLiteral("sale Cmp0"), QStringLiteral("entra Cmp1"),
                                                 QStringLiteral("lista Cmp1")}));

    v.operaciones.clear();
    QWidget otra;
    ASSERT_TRUE(Activar(otra));
    ASSERT_TRUE(Activar(v));
    EXPECT_TRUE(v.Cmp(1)->hasFocus());
    EXPECT_TRUE(v.operaciones.isEmpty());
}

// Computed fields are passed over, also going back: Up from the field after one leads forward
// again.
TEST(FiltroCampo, CamposCalculadosSePasan) {
    VentanaPrueba v(QStringLiteral("IVA"), {30, 31, 57});
    ASSERT_TRUE(Activar(v));
    v.Cmp(30)->setFocus();
    QApplication::processEvents();

    Pulsar(Qt::Key_Return);
    EXPECT_TRUE(v.Cmp(57)->hasFocus());
    Pulsar(Qt::Key_Up);
    EXPECT_TRUE(v.Cmp(57)->hasFocus());
    EXPECT_TRUE(Tag(v.LbOp(1)).isEmpty());
    EXPECT_FALSE(v.operaciones.contains(QStringLiteral("entra Cmp31")));
    EXPECT_FALSE(v.operaciones.contains(QStringLiteral("sale Cmp31")));
}

TEST(FiltroCampo, AbajoEntraEnLaListaVisible) {
    VentanaPrueba v(QStringLiteral("Socios"), {0, 1});
    ASSERT_TRUE(Activar(v));
    v.Cmp(0)->setFocus();
    v.LsCmp()->show();
    Pulsar(Qt::Key_Down);
    EXPECT_TRUE(v.LsCmp()->hasFocus());

    v.LsCmp()->hide();
    v.Cmp(0)->setFocus();
    Pulsar(Qt::Key_Down);
    EXPECT_TRUE(v.Cmp(1)->hasFocus());
}

TEST(FiltroCampo, EscapeSaleDeLaVentana) {
    VentanaPrueba v(QStringLiteral("Socios"), {0});
    ASSERT_TRUE(Activar(v));
    v.Cmp(0)->setFocus();
    Pulsar(Qt::Key_Escape);
    EXPECT_TRUE(v.descargada);
}

// A window destroyed with the focus in one of its fields: Qt moves the focus away while it
// deletes the fields, after the window's own part is gone, and nothing may call back into it.
TEST(FiltroCampo, DestruirLaVentanaConElFocoDentro) {
    QWidget anfitrion;
    anfitrion.resize(300, 200);
    auto* v = new VentanaPrueba(QStringLiteral("Socios"), {0, 1});
    v->setParent(&anfitrion);
    ASSERT_TRUE(Activar(anfitrion));
    v->Cmp(1)->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(v->Cmp(1)->hasFocus());
    delete v;
    // Reaching here is the test: a call back would have hit a destroyed object.
    EXPECT_TRUE(anfitrion.isVisible());
}

// A number field has its text selected whichever way the focus comes, a click included, so that
// what is typed replaces it; a text field keeps the caret where the click put it.
TEST(FiltroCampo, UnClicEnUnNumeroLoSelecciona) {
    VentanaCampos3 v;
    ASSERT_TRUE(Activar(v));
    v.campo[0]->setText(QStringLiteral("abcdef"));
    v.campo[1]->setText(QStringLiteral("1234"));
    v.campo[2]->setText(QStringLiteral("0,00"));

    QTest::mouseClick(v.campo[0], Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    ASSERT_TRUE(v.campo[0]->hasFocus());
    EXPECT_FALSE(v.campo[0]->hasSelectedText());

    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        QTest::mouseClick(v.campo[i], Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
        ASSERT_TRUE(v.campo[i]->hasFocus());
        EXPECT_EQ(v.campo[i]->selectedText(), v.campo[i]->text());
        QTest::keyClicks(v.campo[i], QStringLiteral("400"));
        EXPECT_EQ(v.campo[i]->text(), QStringLiteral("400"));
    }
    // Entered with the keyboard alike.
    v.campo[0]->setFocus();
    Pulsar(Qt::Key_Return);
    ASSERT_TRUE(v.campo[1]->hasFocus());
    EXPECT_EQ(v.campo[1]->selectedText(), QStringLiteral("400"));
}

// Esc with the field's value list open closes only the list; the next Esc leaves the window.
TEST(FiltroCampo, EscapeConLaListaAbiertaSoloLaCierra) {
    VentanaPrueba v(QStringLiteral("Socios"), {0});
    ASSERT_TRUE(Activar(v));
    v.Cmp(0)->setFocus();
    v.LsCmp()->show();
    Pulsar(Qt::Key_Escape);
    EXPECT_FALSE(v.LsCmp()->isVisible());
    EXPECT_FALSE(v.descargada);
    Pulsar(Qt::Key_Escape);
    EXPECT_TRUE(v.descargada);
}

// A number the field cannot hold is refused as it is left, with the reason, and the field keeps
// the focus and the text typed; put right, it is left as usual.
TEST(FiltroCampo, UnNumeroQueNoCabeSeRechaza) {
    Dialogos::Guion guion;
    VentanaPrueba v(QStringLiteral("Socios"), {0, 1});
    PonerTag(v.Cmp(0), QStringLiteral("D1102@"));
    ASSERT_TRUE(Activar(v));
    v.Cmp(0)->setFocus();
    QTest::keyClicks(v.Cmp(0), QStringLiteral("0,004"));
    guion.responder(Dialogos::Respuesta::Aceptar, QStringLiteral("Este campo admite 2 decimales."),
                    {.titulo = QStringLiteral("Información")});
    Pulsar(Qt::Key_Return);
    EXPECT_TRUE(v.Cmp(0)->hasFocus());
    EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("0,004"));
    EXPECT_EQ(v.Cmp(0)->selectedText(), QStringLiteral("0,004"));
    EXPECT_FALSE(v.operaciones.contains(QStringLiteral("sale Cmp0")));
    QTest::keyClicks(v.Cmp(0), QStringLiteral("0,04"));
    Pulsar(Qt::Key_Return);
    EXPECT_TRUE(v.Cmp(1)->hasFocus());
    EXPECT_TRUE(v.operaciones.contains(QStringLiteral("sale Cmp0")));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}
