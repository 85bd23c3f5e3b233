#pragma once

// An installation laid out in a temporary directory, for the benchmarks that open windows or
// forms: the year folder the build made, both databases seeded from their templates and open,
// and one quarterly taxpayer of that code, the current one.

#include "core/arranque.h"
#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <stdexcept>

struct InstalacionBench {
    QTemporaryDir dir;

    explicit InstalacionBench(const QString& codigo) {
        const QString programa = dir.filePath(QStringLiteral("prog/"));
        const QString anyo = programa + QStringLiteral("2016/");
        const QString datos = programa + QStringLiteral("Datos/");
        QDir().mkpath(anyo);
        QDir().mkpath(datos);
        QDir().mkpath(dir.filePath(QStringLiteral("run")));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("run")).toLocal8Bit());
        qputenv("VUB_WINDIR", dir.path().toLocal8Bit());
        const QDir construida(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA));
        for (const QString& f : construida.entryList(QDir::Files))
            QFile::copy(construida.filePath(f), anyo + f);
        QFile::copy(anyo + QStringLiteral("_GEN16.MDB"), datos + QStringLiteral("GEN16.MDB"));
        QFile::copy(anyo + QStringLiteral("_RUK16.MDB"), datos + QStringLiteral("RUK16.MDB"));
        FijarIdentificadores();
        PathAplicacion = programa;
        PathDatos = datos;
        if (AbrirBDs() != kBDsAbiertas) throw std::runtime_error("no se abren las bases");
        DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Apl1, Nif, Nombre, "
                                         "Apellido1, IVAMensual) VALUES (?, 1, '12345678Z', "
                                         "'ANA', 'PEREZ', 'No')"),
                          {codigo});
        RsContribuyentes.requery();
        if (!SituarContribuyente(codigo))
            throw std::runtime_error("no se encuentra el contribuyente");
    }
    ~InstalacionBench() { CerrarBDs(); }
};

// The main of a benchmark program over an installation of the taxpayer codigo: correr lays out
// what is measured, registers the benchmarks and runs them. Nothing is asked there; a message
// that did come is answered so as not to wait, and fails the run.
inline int MainInstalacionBench(int argc, char** argv, const QString& codigo,
                                const std::function<void()>& correr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    InstalacionBench instalacion(codigo);
    Dialogos::Guion guion;
    correr();
    benchmark::Shutdown();
    if (!guion.textos().isEmpty()) {
        std::fprintf(stderr, "mensajes: %s\n", qPrintable(guion.textos().join(u'\n')));
        return 1;
    }
    return 0;
}
