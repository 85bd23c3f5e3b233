#pragma once

#include "platform/error_sistema.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <QStringList>
#include <gtest/gtest.h>

class QLineEdit;

// A private temporary directory per test, with VUB_WINDIR pointed into it so that no test reads
// or writes the user's shared INI file, and HOME too, so that the data folder proposed to a
// first run lies in it and not in the user's documents. Restores the previous values when it goes.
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
    // The directory that stands for the user's home folder, ending in "/".
    QString home() const;

private:
    QTemporaryDir dir_;
    QByteArray anteriorWindir_;
    bool habiaWindir_;
    QByteArray anteriorHome_;
    bool habiaHome_;
};

// Writes a small program that records its arguments in a file beside it when it runs.
inline QString ProgramaDePrueba(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\necho \"$@\" > \"$0.ejecutado\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ruta;
}

// The environment of a child process of a test (one test of this program run apart, often to be
// killed): the parent's, offscreen, with the temporary folder inside one of the parent's own that
// goes when the parent ends, so that a killed child leaves nothing behind in the system's.
QProcessEnvironment EntornoDeHijo();

// Runs one test of this program (a gtest filter) as a child in `EntornoDeHijo()` with the
// variables given, reads its output until it holds `espera` or the child ends, then kills it
// (SIGKILL) unless told to let it end. One that holds neither after kEsperaOtroPrograma is killed
// all the same. Once the output holds `espera`, `entretanto` runs first,
// while the child waits there. What it wrote; the caller checks it holds `espera`.
QByteArray CorrerHijoHasta(const QString& prueba, const QList<QPair<QString, QString>>& variables,
                           const QByteArray& espera, bool matar = true,
                           const std::function<void()>& entretanto = {});

// Runs one test of this program apart, as a child with kPruebaAparte set (a test that skips
// without it), for a work that may wait for ever when it is wrong: whether the child's test passed
// within the wait CorrerHijoHasta allows, or what the child wrote.
inline constexpr char kPruebaAparte[] = "RUK_PRUEBA_APARTE";
::testing::AssertionResult PasaAparte(const QString& prueba);

// The notice of each step of a work run in such a child: after step parada (counted in pasos) it
// tells the parent "parado <step> <name>" and stops there, for good to be killed, or with a file
// `seguir` until the parent makes that file.
std::function<void(const QString&)> PasoQuePara(int parada, int& pasos, const QString& seguir = {});

// The longest a test waits for another program to do what it was started for (write its trace, say):
// a busy machine's slowest, well inside the time CTest gives a test. The wait ends as soon as it is
// done, so only a program that never does it costs the whole of it.
inline constexpr int kEsperaOtroPrograma = 120000;

// Waits until the file exists, up to kEsperaOtroPrograma; whether it does. No event is dealt with
// meanwhile.
bool EsperarFichero(const QString& ruta);

// The path of a file under tests/fixtures.
QString Fixture(const QString& nombre);

// Types into a field as the user does: the field gets the focus and its text is replaced.
void Teclear(QLineEdit* campo, const QString& texto);

// Keys typed ahead, queued for destino as the desktop queues them before the program reads them:
// a key's press and release; a text's characters (digits, letters, '-'), one key each.
void EncolarTecla(QObject* destino, int tecla, const QString& texto = QString(),
                  Qt::KeyboardModifiers estado = {});
void EncolarTexto(QObject* destino, const QString& texto);

// While it lives, past plazoMs from its making, closes every modal window it finds open and fails
// the test with ventanas' name, so that a key gone astray that leaves a window waiting for an
// answer ends the test with a message instead of hanging it.
class GuardaVentanas {
public:
    explicit GuardaVentanas(int plazoMs = 10000);
    ~GuardaVentanas();
    GuardaVentanas(const GuardaVentanas&) = delete;
    GuardaVentanas& operator=(const GuardaVentanas&) = delete;

    // The titles of the windows it had to close.
    const QStringList& cerradas() const { return cerradas_; }

private:
    QStringList cerradas_;
    struct Temporizador;
    std::unique_ptr<Temporizador> temporizador_;
};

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

// The surcharge rates the rounding sweeps run over: as typed, and in hundredths of a percent.
struct TasaRecargo {
    double tasa;
    int64_t centesimas;
};
inline constexpr TasaRecargo kTasasRecargo[] = {
    {5.2, 520}, {1.4, 140}, {0.5, 50}, {1.75, 175}, {19.5, 1950}};

// Cents of a base in cents times a rate in hundredths of a percent, rounded once, halves away
// from zero: integer arithmetic only, independent of the code under test.
inline int64_t CentimosDeTasa(int64_t centimos, int64_t centesimasDePorcentaje) {
    const int64_t producto = centimos * centesimasDePorcentaje; // in 1/10000 of a cent
    const int64_t cociente = producto / 10000;
    const int64_t resto = producto % 10000;
    if (resto >= 5000) return cociente + 1;
    if (resto <= -5000) return cociente - 1;
    return cociente;
}
