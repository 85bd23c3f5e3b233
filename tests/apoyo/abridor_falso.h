#pragma once

#include "platform/shell/documentos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

// While it lives, the desktop's opener (xdg-open) is a harmless program that records the
// arguments it is given, one a line, and opens nothing.
class AbridorFalso {
public:
    AbridorFalso() {
        QFile f(programa_);
        f.open(QIODevice::WriteOnly);
        // Written aside and renamed, so that a reader never sees half of it.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                    .arg(salida_)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Documentos::FijarProgramaApertura(programa_);
    }
    ~AbridorFalso() { Documentos::FijarProgramaApertura(QString()); }
    AbridorFalso(const AbridorFalso&) = delete;
    AbridorFalso& operator=(const AbridorFalso&) = delete;

    // A path in the opener's own temporary folder, for documents to open.
    QString ruta(const QString& nombre = {}) const { return dir_.path() + u'/' + nombre; }

    // What the opener was given; it runs on its own, so it may take a moment. Empty when it was
    // not run within `espera` milliseconds.
    QStringList argumentos(int espera = 10000) {
        QElapsedTimer reloj;
        reloj.start();
        while (!QFile::exists(salida_) && reloj.elapsed() < espera) QThread::msleep(10);
        QFile f(salida_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n');
        lineas.removeLast();
        f.close();
        QFile::remove(salida_);
        return lineas;
    }
    // The one document or address given, or empty.
    QString abierto(int espera = 10000) { return argumentos(espera).value(0); }

private:
    // Not a DirectorioPrueba: that one would move the INI file the test set up.
    QTemporaryDir dir_;
    QString programa_ = dir_.filePath(QStringLiteral("abridor"));
    QString salida_ = dir_.filePath(QStringLiteral("abierto"));
};
