#include "platform/sistema/programas.h"

#include "apoyo/apoyo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

// A program named as on Windows is the file without the extension, whatever its case.
TEST(Programas, BuscarPrograma) {
    DirectorioPrueba dir;
    ProgramaDePrueba(dir.ruta(QStringLiteral("Ruk2016")));
    ProgramaDePrueba(dir.ruta(QStringLiteral("kiv2016")));
    QDir().mkpath(dir.ruta(QStringLiteral("DRU2016")));
    struct Caso {
        const char* nombre;
        const char* encontrado; // "" none
    };
    const Caso casos[] = {
        {"Ruk2016.EXE", "Ruk2016"},
        {"RUK2016.exe", "Ruk2016"},
        {"Ruk2016", "Ruk2016"},
        {"KIV2016.EXE", "kiv2016"},
        {"TOV2016.EXE", ""},
        {"DRU2016.EXE", ""},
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

TEST(Programas, CoincidePatron) {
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
        {"Ruk2016", "*.EXE", true},   {"Notas.TXT", "*.EXE", false}, {"Ruk2016", "R*.exe", true},
        {"Ruk2016", "K*.EXE", false}, {"Notas.TXT", "*.*", true},    {"Notas.TXT", "*.txt", true},
        {"Ruk2016", "*.txt", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2").arg(c.fichero, c.patron)));
        EXPECT_EQ(CoincidePatron(QFileInfo(dir.ruta(QString::fromUtf8(c.fichero))),
                                 QString::fromUtf8(c.patron)),
                  c.coincide);
    }
}
