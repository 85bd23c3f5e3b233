#pragma once

// A program directory and update packages laid out for the updater's tests.

#include "apoyo/ficheros_prueba.h"

#include <QCryptographicHash>
#include <QString>

// A package folder: the files and their SHA256SUMS under the first line given.
inline void EscribirPaquete(const QString& carpeta, const QByteArray& cabecera,
                            const QList<FicheroDePrueba>& ficheros) {
    QByteArray listado = cabecera + '\n';
    for (const FicheroDePrueba& f : ficheros) {
        EscribirFicheroDePrueba(carpeta + f.nombre, f.bytes, f.ejecutable);
        listado += QCryptographicHash::hash(f.bytes, QCryptographicHash::Sha256).toHex() + "  " +
                   f.nombre.toUtf8() + '\n';
    }
    EscribirFicheroDePrueba(carpeta + QStringLiteral("SHA256SUMS"), listado, false);
}

// A program that leaves a trace beside itself when it runs, marked with its version.
inline QByteArray ProgramaVersion(const char* version) {
    return QByteArray("#!/bin/sh\n# version ") + version + "\necho \"$@\" > \"$0.ejecutado\"\n";
}

// The program directory as it is installed (version 1.04).
inline QList<FicheroDePrueba> ProgramaInstalado() {
    return {{QStringLiteral("Ruk2016"), ProgramaVersion("1.04"), true},
            {QStringLiteral("Vub2016"), "lanzador 1.04", true},
            {QStringLiteral("2016/RUK16.INI"), "[General]\r\nVersion=1.04\r\n"},
            {QStringLiteral("2016/_LEGAL16.MDB"), QByteArray(300000, 'L')}};
}

// The files of the 1.05 package: the program, a changed file and a new one.
inline QList<FicheroDePrueba> PaqueteNuevo() {
    return {{QStringLiteral("Ruk2016"), ProgramaVersion("1.05"), true},
            {QStringLiteral("2016/RUK16.INI"), "[General]\r\nVersion=1.05\r\n"},
            {QStringLiteral("2016/_LEGAL16.MDB"), QByteArray(300000, 'N')},
            {QStringLiteral("2016/NUEVO.TAB"), "nuevo en 1.05"}};
}
