#include "platform/sistema/directorios.h"

#include "apoyo/apoyo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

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

// When the usual scratch directory in the shared temporary folder is taken by somebody else (here
// a link planted under its name), a new private directory is made there for this run, never the
// current directory.
TEST(Directorios, TemporalOcupadoPorOtro) {
    DirectorioPrueba dir;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(dir.ruta(QStringLiteral("tmp"))));
    QDir().mkpath(dir.ruta(QStringLiteral("tmp")));
    QDir().mkpath(dir.ruta(QStringLiteral("ajeno")));
    ASSERT_TRUE(QFile::link(dir.ruta(QStringLiteral("ajeno")),
                            dir.ruta(QStringLiteral("tmp/vub-%1").arg(::getuid()))));

    const QString temporal = Directorios::Temporal();
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("TMPDIR", tmpdir);

    EXPECT_TRUE(temporal.startsWith(dir.ruta(QStringLiteral("tmp/vub-%1-").arg(::getuid()))))
        << temporal.toStdString();
    const QFileInfo info(temporal);
    EXPECT_TRUE(info.isDir() && !info.isSymLink());
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                    QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_TRUE(QDir(dir.ruta(QStringLiteral("ajeno"))).isEmpty());
    // The same directory for the whole run.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(dir.ruta(QStringLiteral("tmp"))));
    EXPECT_EQ(Directorios::Temporal(), temporal);
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("TMPDIR", tmpdir);
}

// The documents folder the program proposes files in: the desktop's, or the home folder while it
// does not exist.
TEST(Directorios, Documentos) {
    DirectorioPrueba dir;
    EXPECT_EQ(Directorios::Documentos(), dir.home());
    ASSERT_TRUE(QDir().mkpath(dir.home() + QStringLiteral("Documents")));
    EXPECT_EQ(Directorios::Documentos(), dir.home() + QStringLiteral("Documents/"));
}
