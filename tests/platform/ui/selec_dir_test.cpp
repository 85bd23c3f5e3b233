#include "platform/ui/selec_dir.h"

#include "apoyo/apoyo.h"
#include "platform/ui/dialogos_guion.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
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
    DirectorioPrueba dir;
    const QString programa = dir.ruta(QStringLiteral("programa/"));
    const QString anyo = programa + QStringLiteral("2016");
    QDir().mkpath(anyo);
    ProgramaDePrueba(programa + QStringLiteral("Ruk2016"));
    QFile(programa + QStringLiteral("leeme.txt")).open(QIODevice::WriteOnly);
    SelecDir ventana;
    ventana.setTag(programa);
    ventana.setPatron(QStringLiteral("*.EXE"));
    ventana.show();
    EXPECT_TRUE(ventana.respuesta().isEmpty());
    EXPECT_EQ(ventana.Cmp()->text(), programa);
    EXPECT_EQ(Elementos(ventana.File1()), QStringList{QStringLiteral("Ruk2016")});
    EXPECT_TRUE(Elementos(ventana.Dir1()).contains(QStringLiteral("2016")));

    ventana.Cmp()->clear();
    QTest::keyClicks(ventana.Cmp(), anyo);
    EXPECT_FALSE(Elementos(ventana.Dir1()).contains(QStringLiteral("2016")));
    ventana.findChild<QPushButton*>(QStringLiteral("CmAceptar"))->click();
    EXPECT_EQ(ventana.respuesta(), anyo);
    EXPECT_EQ(ventana.result(), QDialog::Accepted);
}

TEST(SelecDir, TagQueNoExiste) {
    DirectorioPrueba dir;
    SelecDir ventana;
    ventana.setTag(dir.ruta(QStringLiteral("no/existe")));
    ventana.show();
    EXPECT_TRUE(ventana.tag().isEmpty());
    EXPECT_EQ(ventana.Cmp()->text(), QDir::currentPath());
    ventana.findChild<QPushButton*>(QStringLiteral("CmCancelar"))->click();
    EXPECT_TRUE(ventana.respuesta().isEmpty());
}

// With a dialog service installed the chooser is asked through it.
TEST(SelecDir, ElegirPorElServicio) {
    Dialogos::Guion guion;
    guion.responderTexto(QStringLiteral("/datos/"));
    guion.cancelar();
    EXPECT_EQ(SelecDir::Elegir(QString(), QStringLiteral("/")), QStringLiteral("/datos/"));
    EXPECT_TRUE(SelecDir::Elegir(QString(), QStringLiteral("/")).isEmpty());
    EXPECT_TRUE(guion.agotado());
}
