#pragma once

#include "platform/error_sistema.h"

#include <QString>
#include <QTemporaryDir>

// A private temporary directory per test, with VUB_WINDIR pointed into it so that no test reads
// or writes the user's shared INI file. Restores the previous value when it goes.
class DirectorioPrueba {
public:
    DirectorioPrueba();
    ~DirectorioPrueba();
    DirectorioPrueba(const DirectorioPrueba&) = delete;
    DirectorioPrueba& operator=(const DirectorioPrueba&) = delete;

    // The directory, ending in "/".
    QString ruta() const;
    // A path inside it.
    QString ruta(const QString& nombre) const;
    // The directory that stands for the Windows directory, ending in "/".
    QString windows() const;

private:
    QTemporaryDir dir_;
    QByteArray anteriorWindir_;
    bool habiaWindir_;
};

// The path of a file under tests/fixtures.
QString Fixture(const QString& nombre);

// The error number an operation raises, 0 when it raises none.
template <class Operacion>
long NumeroError(Operacion&& operacion) {
    try {
        operacion();
    } catch (const ErrorSistema& e) {
        return e.numero();
    }
    return 0;
}
