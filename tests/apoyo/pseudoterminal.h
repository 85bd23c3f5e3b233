#pragma once

// A pseudo-terminal pair standing in for a modem: the program opens the slave's device as its
// serial port; the test reads and writes the master side.

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

class Pseudoterminal {
public:
    Pseudoterminal() {
        maestro_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (maestro_ < 0 || grantpt(maestro_) != 0 || unlockpt(maestro_) != 0)
            return;
        if (const char* nombre = ptsname(maestro_))
            esclavo_ = QString::fromLocal8Bit(nombre);
        fcntl(maestro_, F_SETFL, fcntl(maestro_, F_GETFL) | O_NONBLOCK);
        // While the slave is closed, reading the master fails; a descriptor of our own keeps the
        // line up between the program's openings.
        guardia_ = open(esclavo_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    }
    ~Pseudoterminal() {
        if (guardia_ >= 0)
            close(guardia_);
        if (maestro_ >= 0)
            close(maestro_);
    }
    Pseudoterminal(const Pseudoterminal&) = delete;
    Pseudoterminal& operator=(const Pseudoterminal&) = delete;

    bool valido() const { return maestro_ >= 0 && !esclavo_.isEmpty(); }
    // The device the program opens: "/dev/pts/N".
    QString esclavo() const { return esclavo_; }
    int maestro() const { return maestro_; }

    // What the program wrote and has not been read yet.
    QByteArray leer() {
        QByteArray datos;
        char bloque[256];
        for (;;) {
            const ssize_t n = read(maestro_, bloque, sizeof bloque);
            if (n <= 0)
                break;
            datos.append(bloque, n);
        }
        return datos;
    }
    // What the modem answers.
    void escribir(const QByteArray& datos) {
        [[maybe_unused]] const ssize_t n = write(maestro_, datos.constData(), datos.size());
    }

private:
    int maestro_ = -1;
    int guardia_ = -1;
    QString esclavo_;
};
