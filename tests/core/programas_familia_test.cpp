#include "core/programas_familia.h"

#include "instalacion_prueba.h"
#include "platform/ui/dialogos_guion.h"

#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

// A program that is installed is started with its one argument as given; one that is not is
// named in the message.
TEST(ProgramasFamilia, EjecutarExe) {
    DirectorioPrueba dir;
    const QString cartas = ProgramaDePrueba(dir.ruta(QStringLiteral("VubEdit")));
    Dialogos::Guion guion;
    EjecutarExe(QStringLiteral("VUB - Edición de Cartas prueba"), dir.ruta(QStringLiteral("VubEdit.exe")),
                QStringLiteral("1,/datos con blancos/GEN16.MDB"));
    for (int i = 0; i < 200 && !QFileInfo::exists(cartas + QStringLiteral(".ejecutado")); ++i)
        QTest::qWait(25);
    QFile traza(cartas + QStringLiteral(".ejecutado"));
    ASSERT_TRUE(traza.open(QIODevice::ReadOnly));
    EXPECT_EQ(traza.readAll().trimmed(), QByteArray("1,/datos con blancos/GEN16.MDB"));
    EXPECT_TRUE(guion.mostrados().isEmpty());

    EjecutarExe(QStringLiteral("VUB - Etiquetas Postales prueba"),
                dir.ruta(QStringLiteral("VubEtiq.exe")), QString());
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos()[0].startsWith(QStringLiteral("No se encuentra el fichero: ") +
                                             dir.ruta(QStringLiteral("VubEtiq"))));
}
