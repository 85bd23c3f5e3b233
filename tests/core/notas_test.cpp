#include "core/notas.h"

#include "core/campos_mantenimiento.h"
#include "instalacion_prueba.h"
#include "core/propiedades_control.h"
#include "platform/ui/dialogos_guion.h"
#include "ventana_mantenimiento_prueba.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The taxpayer window's code and notes fields, on a clean record.
class NotasPrueba : public ::testing::Test {
protected:
    NotasPrueba() : origen_(QStringLiteral("EntradaDatos"), {0, 20}, false) {
        origen_.Cmp(0)->setText(QStringLiteral("A1"));
        origen_.Cmp(20)->setText(QStringLiteral("Primera línea\nSegunda"));
    }
    QString marca() const { return Tag(origen_.LbOp(1)); }

    Dialogos::Guion guion_;
    VentanaPrueba origen_;
};

} // namespace

// Accepting edited notes puts them into the taxpayer window's field, line breaks kept, and marks
// its record as changed, so that leaving it asks to save.
TEST_F(NotasPrueba, AceptarMarcaElRegistro) {
    Notas ventana(origen_, QStringLiteral("A1 - Zubiri Peña Ana"));
    QSignalSpy cambiadas(&ventana, &Notas::notasCambiadas);
    ventana.show();
    EXPECT_EQ(ventana.codigo(), QStringLiteral("A1"));
    EXPECT_EQ(ventana.LbCodigo()->text(), QStringLiteral("A1 - Zubiri Peña Ana"));
    EXPECT_EQ(ventana.Cmp(0)->toPlainText(), QStringLiteral("Primera línea\nSegunda"));

    ventana.Cmp(0)->moveCursor(QTextCursor::End);
    QTest::keyClick(ventana.Cmp(0), Qt::Key_Return);
    QTest::keyClicks(ventana.Cmp(0), QStringLiteral("Tercera"));
    QTest::keyClick(ventana.Cmp(0), Qt::Key_A, Qt::ControlModifier);

    EXPECT_EQ(ventana.result(), QDialog::Accepted);
    EXPECT_EQ(origen_.Cmp(20)->text(), QStringLiteral("Primera línea\nSegunda\nTercera"));
    EXPECT_EQ(marca(), QStringLiteral("*"));
    EXPECT_EQ(cambiadas.size(), 1);

    guion_.responder(Dialogos::Respuesta::Si, QStringLiteral("¿ Grabar antes de Salir ?"));
    EXPECT_FALSE(GrabarAntesDeSalir(origen_));
    EXPECT_EQ(origen_.grabaciones, 1);
    EXPECT_TRUE(guion_.agotado());
}

// Cancelling after editing, or accepting what was there, leaves the field and the record as they
// were.
TEST_F(NotasPrueba, SinCambiosNoMarca) {
    for (const bool aceptar : {false, true}) {
        SCOPED_TRACE(aceptar);
        Notas ventana(origen_, QString());
        QSignalSpy cambiadas(&ventana, &Notas::notasCambiadas);
        ventana.show();
        if (aceptar) {
            ventana.LbOp(1)->click();
        } else {
            QTest::keyClicks(ventana.Cmp(0), QStringLiteral("borrador"));
            QTest::keyClick(ventana.Cmp(0), Qt::Key_Escape);
        }
        EXPECT_FALSE(ventana.isVisible());
        EXPECT_EQ(origen_.Cmp(20)->text(), QStringLiteral("Primera línea\nSegunda"));
        EXPECT_TRUE(marca().isEmpty());
        EXPECT_EQ(cambiadas.size(), 0);
    }
    EXPECT_FALSE(GrabarAntesDeSalir(origen_));
    EXPECT_TRUE(guion_.agotado());
}

// The openers' shorthand: nothing for a blank code; otherwise the window, answering whether the
// notes changed.
TEST_F(NotasPrueba, Editar) {
    origen_.Cmp(0)->setText(QStringLiteral("  "));
    EXPECT_FALSE(Notas::Editar(origen_, QString()));

    origen_.Cmp(0)->setText(QStringLiteral("A1"));
    {
        AlAbrirse<Notas> abierta([](Notas& v) {
            v.Cmp(0)->setPlainText(QStringLiteral("Nueva"));
            v.LbOp(1)->click();
        });
        EXPECT_TRUE(Notas::Editar(origen_, QString()));
    }
    EXPECT_EQ(origen_.Cmp(20)->text(), QStringLiteral("Nueva"));
    {
        AlAbrirse<Notas> abierta([](Notas& v) { v.LbOp(1)->click(); });
        EXPECT_FALSE(Notas::Editar(origen_, QString()));
    }
}
