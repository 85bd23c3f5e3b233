#include "core/cambiar_dir.h"

#include "instalacion_prueba.h"
#include "platform/ui/dialogos_guion.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

// The change of directories: shows the current ones; "&Salir" changes nothing; a chooser's
// answer replaces the field; "&Aceptar" with valid directories closes the databases and answers
// the new data directory.
TEST(CambiarDir, CambiaElDirectorioDeDatos) {
    InstalacionPrueba instalacion;
    instalacion.sembrar();
    ProgramaDePrueba(instalacion.programa() + QStringLiteral("Ruk2016"));
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    {
        CambiarDir ventana;
        ventana.show();
        EXPECT_EQ(ventana.Cmp(1)->text(), instalacion.programa());
        EXPECT_EQ(ventana.Cmp(0)->text(), instalacion.datos());
        ventana.findChild<QPushButton*>(QStringLiteral("CmSalir"))->click();
        EXPECT_TRUE(ValorBrw.toString().isEmpty());
        EXPECT_TRUE(DbGeneral.isOpen());
    }
    const QString nuevos = instalacion.dir.ruta(QStringLiteral("nuevos/"));
    QDir().mkpath(nuevos);
    Dialogos::Guion guion;
    guion.responderTexto(nuevos);
    CambiarDir ventana;
    ventana.show();
    ventana.ImCambiar(0)->click();
    EXPECT_EQ(ventana.Cmp(0)->text(), nuevos);
    ventana.CmAceptar()->click();
    EXPECT_TRUE(guion.agotado());
    EXPECT_EQ(ventana.result(), QDialog::Accepted);
    EXPECT_EQ(ValorBrw.toString(), nuevos);
    EXPECT_EQ(PathDatos, nuevos);
    EXPECT_FALSE(DbGeneral.isOpen());
}
