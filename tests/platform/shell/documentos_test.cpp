#include "platform/shell/documentos.h"

#include "apoyo/apoyo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Stands in for xdg-open: writes the arguments it got, one a line, and ends.
class AbridorFalso {
public:
    AbridorFalso() {
        const QString script = dir_.ruta(QStringLiteral("abridor"));
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                    .arg(salida())
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Documentos::FijarProgramaApertura(script);
    }
    ~AbridorFalso() { Documentos::FijarProgramaApertura(QString()); }

    const DirectorioPrueba& dir() const { return dir_; }
    QString salida() const { return dir_.ruta(QStringLiteral("argumentos")); }

    // What the opener was given; it runs on its own, so it may take a moment.
    QStringList argumentos() {
        QElapsedTimer reloj;
        reloj.start();
        while (!QFile::exists(salida()) && reloj.elapsed() < 10000)
            QThread::msleep(10);
        QFile f(salida());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n');
        lineas.removeLast();
        f.close();
        QFile::remove(salida());
        return lineas;
    }

private:
    DirectorioPrueba dir_;
};

} // namespace

TEST(Documentos, AbreFicherosYDirecciones) {
    AbridorFalso abridor;
    const QString documento = abridor.dir().ruta(QStringLiteral("-ayuda con blancos.htm"));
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
    QFile(abridor.dir().ruta(QStringLiteral("-v"))).open(QIODevice::WriteOnly);
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(abridor.dir().ruta());
    const int resultado = Documentos::Abrir(QStringLiteral("-v"));
    QDir::setCurrent(anterior);
    EXPECT_EQ(resultado, Documentos::Abierto);
    EXPECT_EQ(abridor.argumentos(),
              QStringList{QFileInfo(abridor.dir().ruta(QStringLiteral("-v"))).absoluteFilePath()});
}

TEST(Documentos, Fallos) {
    AbridorFalso abridor;
    EXPECT_EQ(Documentos::Abrir(abridor.dir().ruta(QStringLiteral("no-existe.htm"))),
              Documentos::NoEncontrado);
    EXPECT_EQ(Documentos::Abrir(QString()), Documentos::NoEncontrado);
    EXPECT_EQ(Documentos::Abrir(QStringLiteral("C:/VUB/RUK16.HTM")), Documentos::NoEncontrado);

    Documentos::FijarProgramaApertura(QStringLiteral("/no/existe/xdg-open"));
    EXPECT_EQ(Documentos::Abrir(QStringLiteral("https://www.agenciatributaria.es")),
              Documentos::SinAsociacion);
    EXPECT_LE(Documentos::SinAsociacion, 32); // callers test "32 or less"
}
