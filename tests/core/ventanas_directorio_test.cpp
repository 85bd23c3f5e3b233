#include "core/cambiar_dir.h"
#include "core/selec_dir.h"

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

namespace {

QStringList Elementos(const QListWidget* lista) {
    QStringList textos;
    for (int i = 0; i < lista->count(); ++i)
        textos.append(lista->item(i)->text());
    return textos;
}

} // namespace

// The chooser starts at its Tag, lists the programs for "*.EXE", follows a typed directory and
// answers the text as typed.
TEST(SelecDir, EligeUnDirectorio) {
    InstalacionPrueba instalacion;
    ProgramaDePrueba(instalacion.programa() + QStringLiteral("Ruk2016"));
    QFile(instalacion.programa() + QStringLiteral("leeme.txt")).open(QIODevice::WriteOnly);
    ValorBrw = QStringLiteral("anterior");
    SelecDir ventana;
    ventana.setTag(instalacion.programa());
    ventana.setPatron(QStringLiteral("*.EXE"));
    ventana.show();
    EXPECT_TRUE(ValorBrw.toString().isEmpty());
    EXPECT_EQ(ventana.Cmp()->text(), instalacion.programa());
    EXPECT_EQ(Elementos(ventana.File1()), QStringList{QStringLiteral("Ruk2016")});
    EXPECT_TRUE(Elementos(ventana.Dir1()).contains(QStringLiteral("2016")));

    ventana.Cmp()->clear();
    QTest::keyClicks(ventana.Cmp(), instalacion.anyo());
    EXPECT_FALSE(Elementos(ventana.Dir1()).contains(QStringLiteral("2016")));
    ventana.findChild<QPushButton*>(QStringLiteral("CmAceptar"))->click();
    EXPECT_EQ(ValorBrw.toString(), instalacion.anyo());
    EXPECT_EQ(ventana.result(), QDialog::Accepted);
}

TEST(SelecDir, TagQueNoExiste) {
    InstalacionPrueba instalacion;
    SelecDir ventana;
    ventana.setTag(instalacion.dir.ruta(QStringLiteral("no/existe")));
    ventana.show();
    EXPECT_TRUE(ventana.tag().isEmpty());
    EXPECT_EQ(ventana.Cmp()->text(), QDir::currentPath());
    ventana.findChild<QPushButton*>(QStringLiteral("CmCancelar"))->click();
    EXPECT_TRUE(ValorBrw.toString().isEmpty());
}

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
