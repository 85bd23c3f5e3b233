#pragma once

// What the tests of the start-up, databases, main window and exit share: an installation laid
// out in a private directory, and a reporter that records what reaches it.

#include "apoyo/apoyo.h"
#include "core/arranque.h"
#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "core/presentar_error.h"
#include "core/tratar_error.h"
#include "platform/ini/ini.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The workspace's connection lives as long as the program and keeps, beside its own file, the
// journal that ties a transaction over both databases: its file must outlive every test's private
// directory, so a test program whose tests each make their own registers this environment, which
// makes it first in a directory of its own.
class EspacioDePrueba : public ::testing::Environment {
public:
    void SetUp() override {
        const QByteArray anterior = qgetenv("VUB_WINDIR");
        qputenv("VUB_WINDIR", dir_.path().toLocal8Bit());
        Espacio().beginTrans();
        Espacio().rollback();
        qputenv("VUB_WINDIR", anterior);
    }

private:
    QTemporaryDir dir_;
};

// Records each error that reaches the reporter; answers 0 unless told otherwise.
class InformadorGrabador : public InformadorErrores {
public:
    struct Llamada {
        QString procedimiento;
        QString contexto;
        long numero;
    };
    InformadorGrabador() : anterior_(InformadorErroresActual()) { InstalarInformadorErrores(this); }
    ~InformadorGrabador() override { InstalarInformadorErrores(anterior_); }

    int tratar(const QString&, const QString& procedimiento, const QString& contexto,
               const ErrorSistema& error) override {
        llamadas.append({procedimiento, contexto, error.numero()});
        return responder ? responder(llamadas.last()) : RespuestaError::Otro;
    }

    std::function<int(const Llamada&)> responder;
    QList<Llamada> llamadas;

private:
    InformadorErrores* anterior_;
};

// A program directory "prog/" holding the year folder as the build made it, the data directory
// proposed to a first run (not yet made, in the private home folder) and the shared INI file, all
// in a private directory that also holds the scratch directory. Everything the core keeps between
// calls is put back afterwards.
class InstalacionPrueba {
public:
    InstalacionPrueba()
        : anteriorRuntime_(qgetenv("XDG_RUNTIME_DIR")), directorioActual_(QDir::currentPath()) {
        QDir().mkpath(dir.ruta(QStringLiteral("run")));
        QFile::setPermissions(dir.ruta(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir.ruta(QStringLiteral("run")).toLocal8Bit());
        const QDir construida(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA));
        QDir().mkpath(anyo());
        for (const QString& f : construida.entryList(QDir::Files))
            QFile::copy(construida.filePath(f), anyo() + f);
        FijarIdentificadores();
        PathAplicacion = programa();
        PathDatos = datos();
        FicheroIniApl.clear();
        ValorBrw.clear();
        ResultadoTabla.clear();
        Opciones::QuitarRegistros();
    }

    ~InstalacionPrueba() {
        CerrarBDs();
        if (DbTemporal.isOpen()) DbTemporal.close();
        DbTemporal = BaseDatos();
        Opciones::QuitarRegistros();
        InstalarCerrarInformes(nullptr);
        PathAplicacion.clear();
        PathDatos.clear();
        ValorBrw.clear();
        ResultadoTabla.clear();
        qputenv("XDG_RUNTIME_DIR", anteriorRuntime_);
        QDir::setCurrent(directorioActual_);
    }

    QString programa() const { return dir.ruta(QStringLiteral("prog/")); }
    QString anyo() const { return programa() + QStringLiteral("2016/"); }
    QString datos() const { return dir.home() + QStringLiteral("Documents/Ruk2016/Datos/"); }
    QString plantilla(const QString& nombre) const { return anyo() + u'_' + nombre; }

    // The data directory with both databases copied from the templates.
    void sembrar() const {
        QDir().mkpath(datos());
        QFile::copy(plantilla(QStringLiteral("GEN16.MDB")), datos() + QStringLiteral("GEN16.MDB"));
        QFile::copy(plantilla(QStringLiteral("RUK16.MDB")), datos() + QStringLiteral("RUK16.MDB"));
    }

    // A taxpayer of this program in the open general database, so that the options that need
    // one find it.
    void contribuyente(const QString& codigo = QStringLiteral("A1")) const {
        DbGeneral.execute(QStringLiteral("INSERT INTO Contribuyentes (Codigo, Apl1) VALUES (?, 1)"),
                          {codigo});
        RsContribuyentes.requery();
    }

    void grabarIni(const QString& clave, const QString& valor) const {
        GrabarIni(QStringLiteral("VUB.INI"), QStringLiteral("General"), clave, valor);
    }
    QString leerIni(const QString& clave, const QString& seccion = QStringLiteral("General")) const {
        return LeerIni(QStringLiteral("VUB.INI"), seccion, clave);
    }

    DirectorioPrueba dir;

private:
    QByteArray anteriorRuntime_;
    QString directorioActual_;
};

// While it lives, waits for a modal window of that class to open and hands it to accion, which
// must close it; fails when it goes without the window having opened.
template <class Ventana>
class AlAbrirse {
public:
    explicit AlAbrirse(std::function<void(Ventana&)> accion) {
        QObject::connect(&sondeo_, &QTimer::timeout, &sondeo_, [this, accion] {
            if (auto* ventana = qobject_cast<Ventana*>(QApplication::activeModalWidget())) {
                sondeo_.stop();
                abierta_ = true;
                accion(*ventana);
            }
        });
        sondeo_.start(10);
    }
    ~AlAbrirse() { EXPECT_TRUE(abierta_) << "no se abrió la ventana"; }
    AlAbrirse(const AlAbrirse&) = delete;
    AlAbrirse& operator=(const AlAbrirse&) = delete;

private:
    QTimer sondeo_;
    bool abierta_ = false;
};

// What an open error window shows: its caption, then LbMsg(0) to LbMsg(4). Closes it with
// "&Cancelar".
inline QStringList LeerYCerrarVentanaError(PresentarError& ventana) {
    QStringList textos{ventana.windowTitle()};
    for (int i = 0; i < 5; ++i) {
        const auto* etiqueta = ventana.findChild<QLabel*>(QStringLiteral("LbMsg%1").arg(i));
        textos << (etiqueta ? etiqueta->text() : QString());
    }
    if (auto* cancelar = ventana.findChild<QPushButton*>(QStringLiteral("Cm0")))
        cancelar->click();
    return textos;
}
