#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A small disk of its own for a test: a tmpfs of a few hundred KiB mounted on a private directory,
// to run the program out of space for real. Mounting needs root; without it montado() is false and
// the test skips (SALTAR_SIN_DISCO_PEQUENO). The mount lives in the test process's own mount
// namespace where the system allows one, so that a test that dies leaves nothing mounted; it is
// unmounted when the object goes.
class DiscoPequeno {
public:
    explicit DiscoPequeno(int kib = 512);
    ~DiscoPequeno();
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool montado() const { return montado_; }
    // Why it could not be mounted.
    const QString& fallo() const { return fallo_; }
    // The disk's root, ending in "/", and a path on it.
    QString ruta() const;
    QString ruta(const QString& nombre) const;

    // Fills the disk with a file of its own until not one byte more fits; vaciar removes it.
    void llenar();
    void vaciar();
    // Mounts the disk again read-only: nobody, root included, can write on it.
    void protegerContraEscritura();

private:
    QTemporaryDir dir_;
    bool montado_ = false;
    QString fallo_;
};

#define SALTAR_SIN_DISCO_PEQUENO(disco)                                                            \
    do {                                                                                           \
        if (!(disco).montado()) GTEST_SKIP() << (disco).fallo().toStdString();                     \
    } while (false)
