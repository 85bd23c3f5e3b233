#include "platform/shell/documentos.h"

#include "apoyo/abridor_falso.h"
#include "apoyo/apoyo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

TEST(Documentos, AbreFicherosYDirecciones) {
    AbridorFalso abridor;
    const QString documento = abridor.ruta(QStringLiteral("-ayuda con blancos.htm"));
    QFile(documento).open(QIODevice::WriteOnly);

    struct Caso {
        QString documento;
        QString argumento;
    };
    const Caso casos[] = {
        {documento, documento},
        {QUrl::fromLocalFile(documento).toString(), documento},
        {QStringLiteral("https://www.agenciatributaria.es/a b"),
         QStringLiteral("https://www.agenciatributaria.es/a%20b")},
        {QStringLiteral("www.agenciatributaria.es"),
         QStringLiteral("http://www.agenciatributaria.es")},
        {QStringLiteral("mailto:ana@ejemplo.es?subject=Hola"),
         QStringLiteral("mailto:ana@ejemplo.es?subject=Hola")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.documento.toStdString());
        EXPECT_EQ(Documentos::Abrir(c.documento), Documentos::Abierto);
        EXPECT_EQ(abridor.argumentos(), QStringList{c.argumento});
    }
}

// A relative path reaches the opener made absolute, so that a leading "-" is no option.
TEST(Documentos, RutaRelativa) {
    AbridorFalso abridor;
    QFile(abridor.ruta(QStringLiteral("-v"))).open(QIODevice::WriteOnly);
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(abridor.ruta());
    const int resultado = Documentos::Abrir(QStringLiteral("-v"));
    QDir::setCurrent(anterior);
    EXPECT_EQ(resultado, Documentos::Abierto);
    EXPECT_EQ(abridor.argumentos(),
              QStringList{QFileInfo(abridor.ruta(QStringLiteral("-v"))).absoluteFilePath()});
}

TEST(Documentos, Fallos) {
    AbridorFalso abridor;
    EXPECT_EQ(Documentos::Abrir(abridor.ruta(QStringLiteral("no-existe.htm"))),
              Documentos::NoEncontrado);
    EXPECT_EQ(Documentos::Abrir(QString()), Documentos::NoEncontrado);
    EXPECT_EQ(Documentos::Abrir(QStringLiteral("C:/VUB/RUK16.HTM")), Documentos::NoEncontrado);

    Documentos::FijarProgramaApertura(QStringLiteral("/no/existe/xdg-open"));
    EXPECT_EQ(Documentos::Abrir(QStringLiteral("https://www.agenciatributaria.es")),
              Documentos::SinAsociacion);
    EXPECT_LE(Documentos::SinAsociacion, 32); // callers test "32 or less"
}

// (mended) The answer is how the opener ended, however long it took: one that fails, at once or
// after some seconds as xdg-open does on a desktop without a browser or a PDF viewer, is a failure
// the callers tell the user of; one that ends well opened the document, and so did one still busy
// with the program it started when its while is up.
TEST(Documentos, AbridorQueTerminaConError) {
    QTemporaryDir dir;
    struct Caso {
        const char* nombre;
        const char* guion;
        int esperado;
        int limite = 0; // the usual while
    };
    const Caso casos[] = {
        {"sin navegador", "echo 'xdg-open: no method available' >&2; exit 3", Documentos::SinAsociacion},
        {"sin navegador, despacio", "sleep 3; exit 3", Documentos::SinAsociacion},
        {"la acción falló", "exit 4", Documentos::SinAsociacion},
        {"abierto", "exit 0", Documentos::Abierto},
        {"abierto, despacio", "sleep 1; exit 0", Documentos::Abierto},
        // Its while made short, so as not to wait for it.
        {"sigue abierto", "exec sleep 30 >/dev/null 2>&1", Documentos::Abierto, 200},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString programa = dir.filePath(QString::fromUtf8(c.nombre).replace(u' ', u'_'));
        QFile f(programa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\n") + c.guion + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Documentos::FijarProgramaApertura(programa, c.limite);
        EXPECT_EQ(Documentos::Abrir(QStringLiteral("https://sede.agenciatributaria.gob.es")), c.esperado);
    }
    Documentos::FijarProgramaApertura(QString());
}

// While the opener runs, the program's windows go on: a timer set before it fires before the
// answer comes.
TEST(Documentos, LasVentanasSiguenMientrasSeAbre) {
    AbridorFalso abridor(FinAbridor::FallaDespacio);
    bool atendido = false;
    QTimer::singleShot(0, [&] { atendido = true; });
    EXPECT_EQ(Documentos::Abrir(QStringLiteral("https://sede.agenciatributaria.gob.es")),
              Documentos::SinAsociacion);
    EXPECT_TRUE(atendido);
}
