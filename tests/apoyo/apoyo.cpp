#include "apoyo/apoyo.h"

#include <QDir>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>

DirectorioPrueba::DirectorioPrueba()
    : anteriorWindir_(qgetenv("VUB_WINDIR")), habiaWindir_(qEnvironmentVariableIsSet("VUB_WINDIR")),
      anteriorHome_(qgetenv("HOME")), habiaHome_(qEnvironmentVariableIsSet("HOME")) {
    QDir(dir_.path()).mkpath(QStringLiteral("windows"));
    QDir(dir_.path()).mkpath(QStringLiteral("home"));
    qputenv("VUB_WINDIR", windows().toLocal8Bit());
    qputenv("HOME", QFile::encodeName(home()));
}

DirectorioPrueba::~DirectorioPrueba() {
    if (habiaWindir_)
        qputenv("VUB_WINDIR", anteriorWindir_);
    else
        qunsetenv("VUB_WINDIR");
    if (habiaHome_)
        qputenv("HOME", anteriorHome_);
    else
        qunsetenv("HOME");
}

QString DirectorioPrueba::ruta() const {
    return dir_.path() + u'/';
}

QString DirectorioPrueba::ruta(const QString& nombre) const {
    return ruta() + nombre;
}

QString DirectorioPrueba::windows() const {
    return ruta() + QStringLiteral("windows/");
}

QString DirectorioPrueba::home() const {
    return ruta() + QStringLiteral("home/");
}

QString Fixture(const QString& nombre) {
    return QStringLiteral(RUK_FIXTURES "/") + nombre;
}

void Teclear(QLineEdit* campo, const QString& texto) {
    campo->setFocus();
    campo->selectAll();
    QTest::keyClicks(campo, texto);
}

QProcessEnvironment EntornoDeHijo() {
    static QTemporaryDir temporalHijos;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("TMPDIR"), temporalHijos.path());
    return entorno;
}
