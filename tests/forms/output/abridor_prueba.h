#pragma once

#include "platform/shell/documentos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

// While it lives, the desktop's opener is a harmless program that records what it is given
// (one argument) and opens nothing.
class AbridorPrueba {
public:
    AbridorPrueba() {
        QFile f(programa_);
        f.open(QIODevice::WriteOnly);
        // Written aside and renamed, so that a reader never sees half of it.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                    .arg(salida_)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Documentos::FijarProgramaApertura(programa_);
    }
    ~AbridorPrueba() { Documentos::FijarProgramaApertura(QString()); }
    AbridorPrueba(const AbridorPrueba&) = delete;
    AbridorPrueba& operator=(const AbridorPrueba&) = delete;

    // What the opener was given; it runs on its own, so it may take a moment. Empty when it was
    // not run within `espera` milliseconds.
    QString abierto(int espera = 10000) {
        QElapsedTimer reloj;
        reloj.start();
        while (!QFile::exists(salida_) && reloj.elapsed() < espera) QThread::msleep(10);
        QFile f(salida_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QString dado = QString::fromUtf8(f.readAll());
        f.close();
        QFile::remove(salida_);
        return dado;
    }

private:
    // Not a DirectorioPrueba: that one would move the INI file the test set up.
    QTemporaryDir dir_;
    QString programa_ = dir_.filePath(QStringLiteral("abridor"));
    QString salida_ = dir_.filePath(QStringLiteral("abierto"));
};
