#pragma once

#include "apoyo/apoyo.h"
#include "launcher/aplicaciones_vub.h"
#include "platform/ini/directorios_familia.h"
#include "platform/ini/ini.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <functional>

// A launcher installed in a private directory, with an empty shared INI file of its own.
struct LanzadorPrueba {
    LanzadorPrueba() {
        QDir().mkpath(carpeta());
        FijarCarpetaLanzador(carpeta());
    }
    ~LanzadorPrueba() {
        FijarCarpetaLanzador(QString());
        FijarCarpetaComprobacion(QString());
    }

    // Where the launcher runs from, ending in "/".
    QString carpeta() const { return dir.ruta(QStringLiteral("vub/")); }
    // The data folder proposed to a first run, in the private home folder.
    QString datos() const { return dir.home() + QStringLiteral("Documents/Ruk2016/Datos/"); }
    QString ini(const char* clave) const {
        return LeerIni(kFicheroIniFamilia, QStringLiteral("General"), QString::fromUtf8(clave));
    }
    void grabar(const char* clave, const QString& valor) const {
        GrabarIni(kFicheroIniFamilia, QStringLiteral("General"), QString::fromUtf8(clave), valor);
    }
    QByteArray ficheroIni() const {
        QFile f(dir.windows() + kFicheroIniFamilia);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    DirectorioPrueba dir;
};

// The arguments a program made by ProgramaDePrueba was started with, once it has run; nothing
// when it did not run within a few seconds.
inline std::optional<QByteArray> ArgumentosDe(const QString& programa) {
    const QString traza = programa + QStringLiteral(".ejecutado");
    // The shell makes the file before it writes the line (at least its end): wait for the line.
    for (int i = 0; i < 200 && QFileInfo(traza).size() == 0; ++i)
        QTest::qWait(25);
    QFile f(traza);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

// While it lives, hands the next modal window that opens to accion and then closes it.
class AlAbrirseModal {
public:
    explicit AlAbrirseModal(std::function<void(QWidget*)> accion) : accion_(std::move(accion)) {
        reloj_.setInterval(5);
        QObject::connect(&reloj_, &QTimer::timeout, [this] {
            QWidget* ventana = QApplication::activeModalWidget();
            if (!ventana || !ventana->isVisible()) return;
            reloj_.stop();
            accion_(ventana);
            ventana->close();
            abierta_ = true;
        });
        reloj_.start();
    }
    bool abierta() const { return abierta_; }

private:
    std::function<void(QWidget*)> accion_;
    QTimer reloj_;
    bool abierta_ = false;
};
