#pragma once

#include "apoyo/apoyo.h"
#include "platform/shell/documentos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

// How the fake opener ends once it has recorded what it was given: at once, having opened it; or
// as xdg-open does on a desktop without a browser or a PDF viewer, some seconds later and having
// failed.
enum class FinAbridor { Abre, FallaDespacio };

// While it lives, the desktop's opener (xdg-open) is a harmless program that records the
// arguments it is given, one a line, and opens nothing.
class AbridorFalso {
public:
    explicit AbridorFalso(FinAbridor fin = FinAbridor::Abre) {
        terminar(fin);
        Documentos::FijarProgramaApertura(programa_);
    }
    ~AbridorFalso() { Documentos::FijarProgramaApertura(QString()); }
    AbridorFalso(const AbridorFalso&) = delete;
    AbridorFalso& operator=(const AbridorFalso&) = delete;

    // How it ends from now on.
    void terminar(FinAbridor fin) {
        // Written aside and renamed, so that it is never run half written.
        const QString nuevo = programa_ + QStringLiteral(".nuevo");
        QFile f(nuevo);
        f.open(QIODevice::WriteOnly);
        // Its record, too, is written aside and renamed, so that a reader never sees half of it.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                    .arg(salida_)
                    .toUtf8());
        if (fin == FinAbridor::FallaDespacio)
            f.write("sleep 3\necho 'xdg-open: no method available for opening it' >&2\nexit 3\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(programa_);
        QFile::rename(nuevo, programa_);
    }

    // A path in the opener's own temporary folder, for documents to open.
    QString ruta(const QString& nombre = {}) const { return dir_.path() + u'/' + nombre; }

    // What the opener was given; it runs on its own, so it may take a moment. Empty when it was
    // not run within `espera` milliseconds.
    QStringList argumentos(int espera = kEsperaOtroPrograma) {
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
