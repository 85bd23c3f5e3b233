#include "core/telefono.h"

#include "apoyo/pseudoterminal.h"
#include "core/marcado_telefono.h"
#include "instalacion_prueba.h"
#include "platform/shell/puerto_serie.h"
#include "platform/ui/dialogos_guion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Dialogos::Respuesta;

const QString kAviso = QStringLiteral("Para llamar por teléfono desde esta aplicación:\n\n"
                                      "1.- Encienda el módem.\n"
                                      "2.- Coja el teléfono conectado a la línea del módem.\n"
                                      "3.- Pulse el botón de Aceptar.");
const QString kPreguntaPuerto = QStringLiteral(
    "El puerto %1 no está disponible. Seleccione el puerto donde está conectado su módem:\n");
const Dialogos::Guion::Caja kCajaPuerto{.titulo = QStringLiteral("Seleccionar Puerto")};
const Dialogos::Guion::Caja kCajaAviso{
    .titulo = QStringLiteral("Marcado Automático"),
    .estilo = Dialogos::Botones::AceptarCancelar + Dialogos::Icono::Informacion};

// The dialer with a pseudo-terminal for its modem: what the window writes is collected, and the
// modem does what the test says when the dial command arrives.
class TelefonoPrueba : public ::testing::Test {
protected:
    TelefonoPrueba() : iniAnterior_(FicheroIni) {
        FicheroIni = QStringLiteral("VUB.INI");
        if (!modem_.valido())
            return;
        grabarPuerto(modem_.esclavo());
        notificador_ = std::make_unique<QSocketNotifier>(modem_.maestro(), QSocketNotifier::Read);
        QObject::connect(notificador_.get(), &QSocketNotifier::activated, [this] { recibir(); });
        // Only a fault of the window could leave it waiting this long: it is closed, and the test
        // fails.
        guardia_.setSingleShot(true);
        guardia_.setInterval(30000);
        QObject::connect(&guardia_, &QTimer::timeout, [this] {
            ADD_FAILURE() << "el marcador no terminó";
            if (ventana_.CancelButton()->isEnabled()) ventana_.CancelButton()->click();
            ventana_.reject();
        });
        guardia_.start();
    }
    ~TelefonoPrueba() override { FicheroIni = iniAnterior_; }

    void SetUp() override { ASSERT_TRUE(modem_.valido()); }

    void grabarPuerto(const QString& puerto) {
        GrabarIni(FicheroIni, QStringLiteral("General"), kClavePuertoModem, puerto);
    }
    QString puertoGrabado() const {
        return LeerIni(FicheroIni, QStringLiteral("General"), kClavePuertoModem);
    }

    void recibir() {
        recibido_ += modem_.leer();
        if (!marcado_ && recibido_.contains(";\r")) {
            marcado_ = true;
            if (alMarcar_) alMarcar_();
        }
        if (recibido_.endsWith(kComandoColgar) && alColgar_) alColgar_();
    }
    // Types the number and presses "&Llamar"; answers when the dialling is over.
    void llamar(const QString& numero) {
        ventana_.show();
        ventana_.Status()->setText(numero);
        ventana_.DialButton()->click();
        recibido_ += modem_.leer();
    }
    bool enReposo() const {
        return ventana_.DialButton()->isEnabled() && ventana_.QuitButton()->isEnabled() &&
               !ventana_.CancelButton()->isEnabled() &&
               ventana_.Lb(1)->text() == QStringLiteral("(sin espacios en blanco)");
    }
    bool puertoAbierto() const { return ventana_.findChild<PuertoSerie*>()->abierto(); }
    void contestarOk() { modem_.escribir(QByteArrayLiteral("\r\nOK\r\n")); }

    QString iniAnterior_;
    DirectorioPrueba dir_;
    Pseudoterminal modem_;
    Dialogos::Guion guion_;
    InformadorGrabador informador_;
    std::unique_ptr<QSocketNotifier> notificador_;
    QTimer guardia_;
    QByteArray recibido_;
    bool marcado_ = false;
    std::function<void()> alMarcar_;
    std::function<void()> alColgar_;
    Telefono ventana_;
};

} // namespace

// A number in Tag is dialled as soon as the window shows, cleaned of blanks, brackets, dots and
// dashes; at the modem's "OK" the modem is hung up and the port closed.
TEST_F(TelefonoPrueba, MarcaElNumeroDelTagAlAbrirse) {
    guion_.responder(Respuesta::Aceptar, kAviso, kCajaAviso);
    QStringList estados;
    alMarcar_ = [&] {
        estados << ventana_.Lb(1)->text();
        EXPECT_TRUE(ventana_.CancelButton()->isEnabled());
        EXPECT_FALSE(ventana_.DialButton()->isEnabled());
        EXPECT_FALSE(ventana_.QuitButton()->isEnabled());
        modem_.escribir(QByteArrayLiteral("ATDT915551212;\r\r\nO"));
        modem_.escribir(QByteArrayLiteral("K\r\n"));
    };
    alColgar_ = [&] { QTimer::singleShot(0, &ventana_, &QDialog::accept); };
    ventana_.setTag(QStringLiteral(" (91) 555-12.12 "));
    ventana_.exec();

    EXPECT_EQ(recibido_, QByteArrayLiteral("ATDT915551212;\rATH\r"));
    EXPECT_EQ(estados, QStringList{QStringLiteral("Marcando...")});
    EXPECT_EQ(ventana_.Status()->text(), QStringLiteral("915551212"));
    EXPECT_TRUE(enReposo());
    EXPECT_FALSE(puertoAbierto());
    ASSERT_EQ(guion_.mostrados().size(), 1);
    EXPECT_EQ(guion_.mostrados()[0].titulo, QStringLiteral("Marcado Automático"));
    EXPECT_EQ(guion_.mostrados()[0].estilo,
              Dialogos::Botones::AceptarCancelar + Dialogos::Icono::Informacion);
    EXPECT_TRUE(guion_.agotado());
    EXPECT_TRUE(informador_.llamadas.isEmpty());
}

// A device that opens but is no serial line is not questioned; the writing fails and is reported
// as the dialling's error.
TEST_F(TelefonoPrueba, ErrorAlEscribir) {
    const QString fichero = dir_.ruta(QStringLiteral("no-es-un-puerto"));
    QFile(fichero).open(QIODevice::WriteOnly);
    grabarPuerto(fichero);
    guion_.responder(Respuesta::Aceptar, kAviso, kCajaAviso);
    llamar(QStringLiteral("912"));
    ASSERT_EQ(informador_.llamadas.size(), 1);
    EXPECT_EQ(informador_.llamadas[0].procedimiento, QStringLiteral("Dial()"));
    EXPECT_EQ(informador_.llamadas[0].numero, ErroresPuerto::NoAbierto);
    EXPECT_TRUE(enReposo());
    EXPECT_EQ(QFileInfo(fichero).size(), 0);
    EXPECT_TRUE(guion_.agotado());
}

// A modem that never answers: "&Colgar" ends the wait and hangs up; the window stays, ready to
// dial again. A command typed into the number never reaches the modem.
TEST_F(TelefonoPrueba, ColgarSinRespuesta) {
    guion_.responder(Respuesta::Aceptar, kAviso, kCajaAviso);
    alMarcar_ = [&] { ventana_.CancelButton()->click(); };
    llamar(QStringLiteral("600 11 22 33;\rATZ"));
    EXPECT_EQ(recibido_, QByteArrayLiteral("ATDT600112233T;\rATH\r"));
    EXPECT_TRUE(ventana_.isVisible());
    EXPECT_TRUE(enReposo());
    EXPECT_FALSE(puertoAbierto());

    // The hang-up was for that call only: the next one waits for its own "OK".
    marcado_ = false;
    recibido_.clear();
    guion_.responder(Respuesta::Aceptar, kAviso, kCajaAviso);
    int esperas = 0;
    alMarcar_ = [&] {
        esperas += ventana_.CancelButton()->isEnabled();
        contestarOk();
    };
    llamar(QStringLiteral("600112233"));
    EXPECT_EQ(esperas, 1);
    EXPECT_EQ(recibido_, QByteArrayLiteral("ATDT600112233;\rATH\r"));
    EXPECT_TRUE(guion_.agotado());
}

// Closing the window while it waits ends the wait; the modem is hung up and the port closed
// after it.
TEST_F(TelefonoPrueba, CerrarLaVentanaTerminaLaEspera) {
    guion_.responder(Respuesta::Aceptar, kAviso, kCajaAviso);
    alMarcar_ = [&] { ventana_.reject(); };
    llamar(QStringLiteral("912"));
    EXPECT_EQ(recibido_, QByteArrayLiteral("ATDT912;\rATH\r"));
    EXPECT_FALSE(ventana_.isVisible());
    EXPECT_EQ(ventana_.result(), QDialog::Rejected);
    EXPECT_FALSE(puertoAbierto());
}

// Cancel on the notice dials nothing and leaves no port open.
TEST_F(TelefonoPrueba, CancelarElAvisoNoMarca) {
    guion_.responder(Respuesta::Cancelar, kAviso, kCajaAviso);
    llamar(QStringLiteral("912"));
    EXPECT_TRUE(recibido_.isEmpty());
    EXPECT_TRUE(enReposo());
    EXPECT_FALSE(puertoAbierto());
    EXPECT_TRUE(guion_.agotado());
}

// A port that does not exist: the question asks again for 17 and for a letter, naming the
// rejected answer; the port given is stored and dialled.
TEST_F(TelefonoPrueba, PreguntaPorOtroPuerto) {
    const QString sinModem = dir_.ruta(QStringLiteral("sin-modem"));
    grabarPuerto(sinModem);
    // The question ends with this machine's serial ports: its first line is checked.
    guion_.responderTextoParte(QStringLiteral("17"), kPreguntaPuerto.arg(sinModem), kCajaPuerto)
        .responderTextoParte(QStringLiteral("x"), kPreguntaPuerto.arg(QStringLiteral("17")), kCajaPuerto)
        .responderTextoParte(modem_.esclavo(), kPreguntaPuerto.arg(QStringLiteral("x")), kCajaPuerto)
        .responder(Respuesta::Aceptar, kAviso, kCajaAviso);
    alMarcar_ = [&] { contestarOk(); };
    llamar(QStringLiteral("912"));
    EXPECT_EQ(recibido_, QByteArrayLiteral("ATDT912;\rATH\r"));
    EXPECT_EQ(puertoGrabado(), modem_.esclavo());
    EXPECT_TRUE(guion_.agotado());
    for (const auto& mostrado : guion_.mostrados()) {
        if (mostrado.tipo == Dialogos::Guion::Tipo::Entrada) {
            EXPECT_EQ(mostrado.titulo, QStringLiteral("Seleccionar Puerto"));
        }
    }
}

// No answer to the port question ends the dialling: nothing stored, nothing shown after it.
TEST_F(TelefonoPrueba, SinPuertoNoMarca) {
    const QString sinModem = dir_.ruta(QStringLiteral("sin-modem"));
    grabarPuerto(sinModem);
    // The question ends with this machine's serial ports: its first line is checked.
    guion_.responderTextoParte(QString(), kPreguntaPuerto.arg(sinModem), kCajaPuerto);
    llamar(QStringLiteral("912"));
    EXPECT_EQ(puertoGrabado(), sinModem);
    EXPECT_TRUE(recibido_.isEmpty());
    EXPECT_TRUE(enReposo());
    EXPECT_TRUE(guion_.agotado());
    EXPECT_FALSE(guion_.textos().join(u'\n').contains(QStringLiteral("Coja el teléfono")));
}

// Without a setting the second serial port is tried first. Run only where that port does not
// exist, so that no real line is ever dialled.
TEST_F(TelefonoPrueba, SinAjusteEmpiezaPorElSegundoPuerto) {
    if (QFileInfo::exists(QStringLiteral("/dev/ttyS1")))
        GTEST_SKIP() << "this machine has a second serial port";
    BorrarClaveIni(FicheroIni, QStringLiteral("General"), kClavePuertoModem);
    // The question ends with this machine's serial ports: its first line is checked.
    guion_.cancelarParte(kPreguntaPuerto.arg(QStringLiteral("/dev/ttyS1")), kCajaPuerto);
    llamar(QStringLiteral("912"));
    EXPECT_TRUE(guion_.agotado());
    EXPECT_TRUE(puertoGrabado().isEmpty());
}
