/*
 * Tests the automatic update check window with both the page fetch and the browser replaced. The
 * fixture installs a reader that records each address and time limit asked for and returns a
 * canned answer. It also points document opening at a shell script that writes the address it is
 * given to a file. Each test writes DirURL, sets the answer, shows the window and lets events run,
 * then checks the requests, the scripted messages, the buttons shown and whether the window stayed
 * open. The destructor undoes each replacement.
 */
#include "utilities/buscar_update_auto.h"

#include "apoyo/apoyo.h"
#include "core/arranque.h"
#include "core/globales.h"
#include "core/instalacion_prueba.h"
#include "platform/ini/ini.h"
#include "platform/shell/documentos.h"
#include "platform/ui/dialogos_guion.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The automatic updater with the version page answered by the test: what it asked is recorded.
class VentanaBuscarUpdateAuto : public ::testing::Test {
protected:
    VentanaBuscarUpdateAuto() {
        FijarIdentificadores();
        // Starts non-empty, so later checks that it is empty show that the window cleared it.
        ValorBrw = QStringLiteral("algo");
        BuscarUpdateAuto::FijarLector([this](const QUrl& direccion, int milisegundos) {
            // While the page is being read, finds the visible window among the top-level widgets
            // and records whether "Salir" was enabled; the tests expect it was not.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* ventana = qobject_cast<BuscarUpdateAuto*>(w);
                    ventana && ventana->isVisible())
                    salirDuranteLaEspera_ = ventana->CmSalir()->isEnabled();
            pedidos_.append(direccion.toString());
            limite_ = milisegundos;
            // Returns respuesta_ as it is at call time, so setting it before show() decides the
            // answer.
            return respuesta_;
        });
        // Stands in for the browser: writes the address it is given.
        const QString abridor = dir_.ruta(QStringLiteral("abridor"));
        EscribirAbridor(abridor);
        Documentos::FijarProgramaApertura(abridor);
    }
    // Resets the reader, the opener and ValorBrw, so later tests get the defaults.
    ~VentanaBuscarUpdateAuto() override {
        BuscarUpdateAuto::FijarLector({});
        Documentos::FijarProgramaApertura(QString());
        ValorBrw.clear();
    }

    void EscribirAbridor(const QString& ruta) const {
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        // Only %1 is replaced by arg; the script writes to a .tmp file and then moves it, so the
        // file appears complete when the test reads it.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                    .arg(abierta())
                    .toUtf8());
        f.close();
        // The owner execute bit lets the script be run as the opener.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString abierta() const { return dir_.ruta(QStringLiteral("abierta")); }
    // The address the browser was given; it runs on its own, so it may take a moment.
    QString Abierta() const {
        // The script runs on its own, so the file is waited for before it is read.
        EsperarFichero(abierta());
        QFile f(abierta());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    static void General(const char* clave, const QString& valor) {
        GrabarIni(QStringLiteral("VUB.INI"), QStringLiteral("General"), QString::fromUtf8(clave),
                  valor);
    }

    DirectorioPrueba dir_;
    Dialogos::Guion guion_;
    Http::Respuesta respuesta_;
    QStringList pedidos_;
    int limite_ = 0;
    std::optional<bool> salirDuranteLaEspera_;
};

// A page received with status 200 and no error text.
Http::Respuesta Pagina(const QByteArray& cuerpo) {
    return {Http::Resultado::Recibido, 200, cuerpo, {}};
}

} // namespace

// A later version: the user is told, the window stays, and "&Ver Novedades ..." opens the page in
// the browser. Nothing is left to run.
TEST_F(VentanaBuscarUpdateAuto, VersionNuevaAbreLaPagina) {
    General("DirURL", QStringLiteral("https://www.vub.es/version/2016"));
    // The published version follows "###"; the next test shows that "___1" decides whether release
    // notes are offered.
    respuesta_ = Pagina("Versión ###1.05 ___1");
    BuscarUpdateAuto ventana;
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Actualizador de Versiones - Automático"));
    EXPECT_FALSE(ventana.CmNovedades()->isEnabled());
    ventana.show();
    QCoreApplication::processEvents();
    // The request is DirURL plus "vubruk.txt" with one slash between them: DirURL without a
    // trailing slash here, and with one in OtroFalloAlInformador, give the same address.
    EXPECT_EQ(pedidos_, QStringList{QStringLiteral("https://www.vub.es/version/2016/vubruk.txt")});
    // The reader is given a limit of 30000 milliseconds.
    EXPECT_EQ(limite_, 30000);
    EXPECT_EQ(salirDuranteLaEspera_, false);
    EXPECT_TRUE(ventana.CmSalir()->isEnabled());
    ASSERT_EQ(guion_.mostrados().size(), 1);
    EXPECT_EQ(guion_.mostrados().at(0).texto,
              QStringLiteral("Está disponible una versión más actualizada del producto.\r\n\r\n - "
                             "Versión actual 1.04\r\n - Nueva versión 1.05\r\n\r\n"));
    EXPECT_EQ(guion_.mostrados().at(0).titulo, QStringLiteral("VUB Información"));
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(ventana.Lb(1)->text(),
              QStringLiteral("Versión instalada: 1.04 - Versión publicada: 1.05"));
    ASSERT_TRUE(ventana.CmNovedades()->isVisible());
    EXPECT_TRUE(ventana.CmNovedades()->isEnabled());
    EXPECT_TRUE(ValorBrw.toString().isEmpty());

    // Opens the same address that was requested, through the script.
    ventana.CmNovedades()->click();
    EXPECT_EQ(Abierta(), QStringLiteral("https://www.vub.es/version/2016/vubruk.txt"));
    ventana.CmSalir()->click();
    // Closing the window leaves nothing to run, so ValorBrw stays empty.
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_TRUE(ValorBrw.toString().isEmpty());
}

// A later version whose page has no release notes ("___1"): the download is offered, the notes
// are not.
TEST_F(VentanaBuscarUpdateAuto, SinNovedadesNoSeOfrecen) {
    General("DirURL", QStringLiteral("https://www.vub.es/version/2016/"));
    respuesta_ = Pagina("Versión ###1.05");
    BuscarUpdateAuto ventana;
    ventana.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(guion_.mostrados().size(), 1);
    EXPECT_TRUE(guion_.mostrados().at(0).texto.startsWith(
        QStringLiteral("Está disponible una versión más actualizada del producto.")));
    EXPECT_TRUE(ventana.isVisible());
    // With no "___1" in the page, the notes button stays hidden even though the window stays open.
    EXPECT_FALSE(ventana.CmNovedades()->isVisible());
    ventana.CmSalir()->click();
}

// Every other answer: what is said (nothing, for a page not read in time), under which title, and
// the window closes. Without an https address nothing is asked of any server.
TEST_F(VentanaBuscarUpdateAuto, OtrasRespuestas) {
    const QString sinHttps = QStringLiteral(
        "Versión instalada del producto: 1.04\r\n\r\nNo se comprueba si hay versiones más "
        "actualizadas: la dirección de las actualizaciones no es una dirección segura (https).");
    const QString sinDireccion = QStringLiteral(
        "Versión instalada del producto: 1.04\r\n\r\nNo se comprueba si hay versiones más "
        "actualizadas: no está configurada la dirección de las actualizaciones (clave DirURL de "
        "VUB.INI).");
    const QString ninguna =
        QStringLiteral("No existe ninguna versión más actualizada del producto.");
    struct Caso {
        const char* nombre;
        const char* direccion;
        Http::Respuesta respuesta;
        bool pedida;
        QString texto;
        const char* titulo;
        bool abierta;
    };
    const Caso casos[] = {
        {"sin dirección", "", Pagina("###1.05"), false, sinDireccion, "VUB Información", false},
        {"dirección en blanco", "   ", Pagina("###1.05"), false, sinDireccion, "VUB Información",
         false},
        {"http", "http://www.vub.es/version/2016/", Pagina("###1.05"), false, sinHttps,
         "VUB Información", false},
        {"la misma versión", "https://www.vub.es/version/2016/", Pagina("###1.04___1"), true, ninguna,
         "VUB Información", false},
        {"una anterior", "https://www.vub.es/version/2016/", Pagina("###1.03___1"), true, ninguna,
         "VUB Información", false},
        {"sin marca",
         "https://www.vub.es/version/2016/",
         {Http::Resultado::Recibido, 404, "<html><head><title>404</title></head></html>", {}},
         true,
         ninguna,
         "VUB Información (**)",
         false},
        {"tiempo agotado",
         "https://www.vub.es/version/2016/",
         {Http::Resultado::TiempoAgotado, 0, {}, QStringLiteral("tiempo agotado")},
         true,
         QString(),
         "",
         false},
        {"servidor ausente",
         "https://www.vub.es/version/2016/",
         {Http::Resultado::ServidorNoDisponible, 0, {}, QStringLiteral("Host not found")},
         true,
         QStringLiteral("El equipo servidor remoto no existe o no está disponible."),
         "Información",
         false},
    };
    // Set once for all cases; no case checks it.
    General("PaginaWeb", QStringLiteral("https://www.vub.es/"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        General("DirURL", QString::fromUtf8(c.direccion));
        respuesta_ = c.respuesta;
        // Requests are cleared for each case, and each case gets its own Guion, so messages from
        // earlier cases are not counted.
        pedidos_.clear();
        Dialogos::Guion guion;
        BuscarUpdateAuto ventana;
        ventana.show();
        QCoreApplication::processEvents();
        // Without an https address, nothing is asked of the reader.
        EXPECT_EQ(pedidos_.size(), c.pedida ? 1 : 0);
        if (c.texto.isEmpty()) {
            EXPECT_TRUE(guion.mostrados().isEmpty());
        } else {
            ASSERT_EQ(guion.mostrados().size(), 1);
            EXPECT_EQ(guion.mostrados().at(0).texto, c.texto);
            EXPECT_EQ(guion.mostrados().at(0).titulo, QString::fromUtf8(c.titulo));
        }
        // In every case listed here the window closes and the notes button is hidden.
        EXPECT_EQ(ventana.isVisible(), c.abierta);
        EXPECT_EQ(ventana.CmNovedades()->isVisible(), c.abierta);
        EXPECT_TRUE(ValorBrw.toString().isEmpty());
    }
}

// Any other failure (a refused certificate) goes to the error reporter.
TEST_F(VentanaBuscarUpdateAuto, OtroFalloAlInformador) {
    // Made before the window, so it records the failure reported while the window is shown.
    InformadorGrabador informador;
    General("DirURL", QStringLiteral("https://www.vub.es/version/2016/"));
    respuesta_ = {Http::Resultado::Fallo, 0, {}, QStringLiteral("The certificate is self-signed")};
    BuscarUpdateAuto ventana;
    ventana.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(informador.llamadas.size(), 1);
    // The procedure name is recorded exactly as the window reports it.
    EXPECT_EQ(informador.llamadas.at(0).procedimiento, QStringLiteral("ActualizarVesion%()"));
    EXPECT_EQ(informador.llamadas.at(0).contexto,
              QStringLiteral("https://www.vub.es/version/2016/vubruk.txt"));
    EXPECT_TRUE(guion_.mostrados().isEmpty());
    // The failure goes only to the reporter: no message is shown and the window closes.
    EXPECT_FALSE(ventana.isVisible());
}
