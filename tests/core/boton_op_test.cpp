#include "core/boton_op.h"

#include "core/propiedades_control.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <gtest/gtest.h>

// The strip's buttons are found by name and index, stand in the order they were made, and none
// takes Enter away from the fields.
TEST(BotonOp, NombreIndiceOrdenYSinEnter) {
    QDialog dialogo;
    auto* fila = new QHBoxLayout(&dialogo);
    QPushButton* imprimir = CrearBotonOp(&dialogo, fila, "&Imprimir", 1);
    QPushButton* salir = CrearBotonOp(&dialogo, fila, "&Salir", 0);
    EXPECT_EQ(imprimir->parent(), &dialogo);
    EXPECT_EQ(imprimir->text(), QStringLiteral("&Imprimir"));
    EXPECT_EQ(dialogo.findChild<QPushButton*>(QStringLiteral("CmOp1")), imprimir);
    EXPECT_EQ(dialogo.findChild<QPushButton*>(QStringLiteral("CmOp0")), salir);
    EXPECT_EQ(IndiceControl(imprimir), 1);
    EXPECT_EQ(IndiceControl(salir), 0);
    EXPECT_EQ(fila->indexOf(imprimir), 0);
    EXPECT_EQ(fila->indexOf(salir), 1);
    EXPECT_FALSE(imprimir->autoDefault());
    EXPECT_FALSE(salir->autoDefault());
}
