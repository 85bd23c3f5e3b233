#pragma once

#include "apoyo/apoyo.h"
#include "platform/shell/documentos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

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
