#include "core/programas_familia.h"

#include "instalacion_prueba.h"
#include "platform/ui/dialogos_guion.h"

#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

// A program named as on Windows is the file without the extension, whatever its case.
TEST(ProgramasFamilia, BuscarPrograma) {
    DirectorioPrueba dir;
    ProgramaDePrueba(dir.ruta(QStringLiteral("Ruk2016")));
    ProgramaDePrueba(dir.ruta(QStringLiteral("kiv2016")));
    QDir().mkpath(dir.ruta(QStringLiteral("DRU2016")));
    struct Caso {
        const char* nombre;
        const char* encontrado; // "" none
    };
    const Caso casos[] = {
        {"Ruk2016.EXE", "Ruk2016"}, {"RUK2016.exe", "Ruk2016"}, {"Ruk2016", "Ruk2016"},
        {"KIV2016.EXE", "kiv2016"}, {"TOV2016.EXE", ""},        {"DRU2016.EXE", ""},
        {".EXE", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString esperado =
            *c.encontrado ? dir.ruta(QString::fromUtf8(c.encontrado)) : QString();
        EXPECT_EQ(BuscarPrograma(dir.ruta(), QString::fromUtf8(c.nombre)), esperado);
        EXPECT_EQ(BuscarPrograma(dir.ruta(QString::fromUtf8(c.nombre))), esperado);
    }
}

TEST(ProgramasFamilia, CoincidePatron) {
    DirectorioPrueba dir;
    ProgramaDePrueba(dir.ruta(QStringLiteral("Ruk2016")));
    QFile datos(dir.ruta(QStringLiteral("Notas.TXT")));
    datos.open(QIODevice::WriteOnly);
    datos.close();
    struct Caso {
        const char* fichero;
        const char* patron;
        bool coincide;
    };
    const Caso casos[] = {
        {"Ruk2016", "*.EXE", true},  {"Notas.TXT", "*.EXE", false}, {"Ruk2016", "R*.exe", true},
        {"Ruk2016", "K*.EXE", false}, {"Notas.TXT", "*.*", true},   {"Notas.TXT", "*.txt", true},
        {"Ruk2016", "*.txt", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2").arg(c.fichero, c.patron)));
        EXPECT_EQ(CoincidePatron(QFileInfo(dir.ruta(QString::fromUtf8(c.fichero))),
                                 QString::fromUtf8(c.patron)),
                  c.coincide);
    }
}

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
