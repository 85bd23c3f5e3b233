#include "platform/sistema/directorios.h"

#include "apoyo/apoyo.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(Directorios, WindowsSigueAVubWindir) {
    DirectorioPrueba dir;
    EXPECT_EQ(Directorios::Windows(), dir.windows());
    EXPECT_EQ(Directorios::RutaEnWindows(QStringLiteral("VUB.INI")), dir.windows() + "VUB.INI");
    EXPECT_EQ(Directorios::RutaEnWindows(QStringLiteral("/otra/VUB.INI")), "/otra/VUB.INI");
}

TEST(Directorios, TemporalEsPrivado) {
    const QString temporal = Directorios::Temporal();
    ASSERT_TRUE(temporal.endsWith(u'/'));
    const QFileInfo info(temporal);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                    QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());
}

TEST(Directorios, BuscarSinMayusculas) {
    DirectorioPrueba dir;
    for (const char* nombre : {"Ruk16.Mdb", "ruk16.htm", "RUK16.htm"}) {
        QFile f(dir.ruta(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(Directorios::BuscarSinMayusculas(dir.ruta(), "RUK16.MDB"), dir.ruta("Ruk16.Mdb"));
    // The exact spelling wins over another that differs only in case.
    EXPECT_EQ(Directorios::BuscarSinMayusculas(dir.ruta(), "RUK16.htm"), dir.ruta("RUK16.htm"));
    EXPECT_EQ(Directorios::BuscarSinMayusculas(dir.ruta(), "GEN16.MDB"), "");
    EXPECT_EQ(Directorios::BuscarSinMayusculas(dir.ruta("no-existe/"), "GEN16.MDB"), "");
}
