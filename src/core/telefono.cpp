#include "core/telefono.h"

#include "core/capa_campo.h"
#include "core/aplicacion_guardada.h"
#include "core/globales.h"
#include "core/marcado_telefono.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "platform/ini/ini.h"
#include "platform/shell/puerto_serie.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTelefonoEnReposo = QStringLiteral("(sin espacios en blanco)");
constexpr quint32 kCremaTelefono = 0xD5EEFC;

} // namespace

Telefono::Telefono(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      MSComm1_(new PuertoSerie(this)) {
    AjustarAPantalla(this);
    setObjectName(QStringLiteral("Telefono"));
    setWindowTitle(QStringLiteral("Llamada por Teléfono"));
    setModal(true);
    setFixedSize(TwipsAPixeles(QSize(5745, 2550)));

    lb_[0] = new QLabel(QStringLiteral("Número "), this);
    lb_[0]->setObjectName(QStringLiteral("Lb0"));
    lb_[1] = new QLabel(kTelefonoEnReposo, this);
    lb_[1]->setObjectName(QStringLiteral("Lb1"));
    status_ = new QLineEdit(this);
    status_->setObjectName(QStringLiteral("Status"));
    QFont letra = status_->font();
    letra.setPointSizeF(11.25);
    status_->setFont(letra);
    QPalette paleta = status_->palette();
    paleta.setColor(QPalette::Base, ColorDesdeBgr(kCremaTelefono));
    status_->setPalette(paleta);
    InstalarCapaCampo(status_);
    status_->installEventFilter(this);

    dialButton_ = new QPushButton(QStringLiteral("&Llamar"), this);
    dialButton_->setObjectName(QStringLiteral("DialButton"));
    dialButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("&Colgar"), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    cancelButton_->setEnabled(false);
    quitButton_ = new QPushButton(QStringLiteral("&Salir"), this);
    quitButton_->setObjectName(QStringLiteral("QuitButton"));

    auto* numero = new QGridLayout;
    numero->addWidget(lb_[0], 0, 0);
    numero->addWidget(status_, 0, 1);
    numero->addWidget(lb_[1], 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(dialButton_);
    botones->addWidget(cancelButton_);
    botones->addWidget(quitButton_);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(numero);
    todo->addStretch();
    todo->addLayout(botones);

    ConectarGuardado(dialButton_, &QPushButton::clicked, this, &Telefono::llamar);
    ConectarGuardado(cancelButton_, &QPushButton::clicked, this, &Telefono::colgar);
    connect(quitButton_, &QPushButton::clicked, this, &Telefono::reject);
}

Telefono::~Telefono() = default;

QLabel* Telefono::Lb(int indice) const {
    return indice >= 0 && indice < 2 ? lb_[indice] : nullptr;
}

void Telefono::Mostrar(const QString& numero) {
    Telefono ventana(QApplication::activeWindow());
    ventana.setTag(numero);
    ventana.exec();
}

void Telefono::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_)
        return;
    activada_ = true;
    PunteroPorDefecto();
    status_->setText(tag_);
    // Dialling runs once the window is up, inside its own event loop.
    if (!tag_.isEmpty())
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !marcando_)
                llamar();
        });
}

bool Telefono::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == status_ && evento->type() == QEvent::FocusIn)
        QTimer::singleShot(0, status_, &QLineEdit::selectAll);
    return QDialog::eventFilter(objeto, evento);
}

void Telefono::llamar() {
    const QString numero = LimpiarNumero(status_->text());
    status_->setText(numero);
    lb_[1]->setText(QStringLiteral("Marcando..."));
    dialButton_->setEnabled(false);
    quitButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    cancelButton_->setFocus();

    marcando_ = true;
    Dial(numero);
    marcando_ = false;

    dialButton_->setEnabled(true);
    quitButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    lb_[1]->setText(kTelefonoEnReposo);
    status_->setText(numero);
}

void Telefono::colgar() {
    colgar_ = true;
    cancelButton_->setEnabled(false);
    lb_[1]->setText(kTelefonoEnReposo);
    terminarEspera();
}

void Telefono::reject() {
    if (marcando_) {
        // The dialling loop sees it, hangs the modem up and closes the port itself.
        cerrando_ = true;
        terminarEspera();
    } else {
        MSComm1_->cerrar();
    }
    QDialog::reject();
}

void Telefono::terminarEspera() {
    if (espera_)
        espera_->quit();
}

void Telefono::Dial(const QString& numero) {
    MSComm1_->cerrar();
    const QByteArray comando = ComandoMarcado(numero);
    QString puerto = LeerIni(FicheroIni, QStringLiteral("General"), kClavePuertoModem);
    for (;;) {
        const QString dispositivo = DispositivoModem(puerto);
        const PuertoSerie::Apertura apertura = MSComm1_->abrir(dispositivo);
        if (apertura != PuertoSerie::Apertura::NoExiste &&
            apertura != PuertoSerie::Apertura::EnUso)
            break;
        MSComm1_->cerrar();
        puerto = SelectPuerto(dispositivo);
        if (puerto.isEmpty())
            return;
        GrabarIni(FicheroIni, QStringLiteral("General"), kClavePuertoModem, puerto);
    }

    try {
        MSComm1_->vaciarEntrada();
        const Dialogos::Respuesta respuesta = Dialogos::Mensaje(
            QStringLiteral("Para llamar por teléfono desde esta aplicación:\n\n"
                           "1.- Encienda el módem.\n"
                           "2.- Coja el teléfono conectado a la línea del módem.\n"
                           "3.- Pulse el botón de Aceptar."),
            Dialogos::Botones::AceptarCancelar + Dialogos::Icono::Informacion,
            QStringLiteral("Marcado Automático"));
        if (respuesta == Dialogos::Respuesta::Aceptar) {
            MSComm1_->escribir(comando);
            esperarConexion();
            MSComm1_->escribir(kComandoColgar);
        }
    } catch (const ErrorSistema& error) {
        TratarError(objectName(), QStringLiteral("Dial()"), error);
    }
    MSComm1_->cerrar();
}

void Telefono::esperarConexion() {
    QByteArray recibido;
    QEventLoop bucle;
    const auto mirar = [&] {
        recibido += MSComm1_->leer();
        if (recibido.contains("OK")) {
            lb_[1]->setText(QStringLiteral("En conexión ..."));
            bucle.quit();
            return true;
        }
        return false;
    };
    const QMetaObject::Connection conexion =
        ConectarGuardado(MSComm1_, &PuertoSerie::datosRecibidos, &bucle, mirar);
    if (!mirar() && !colgar_ && !cerrando_) {
        espera_ = &bucle;
        bucle.exec();
        espera_ = nullptr;
    }
    disconnect(conexion);
    colgar_ = false;
}

QString Telefono::SelectPuerto(const QString& fallido) {
    QString nombrado = fallido;
    for (;;) {
        const std::optional<QString> respuesta = Dialogos::Actual().entrada(
            PreguntaPuerto(nombrado, PuertoSerie::Disponibles()),
            QStringLiteral("Seleccionar Puerto"), QStringLiteral("1"));
        const RespuestaPuerto leida = LeerRespuestaPuerto(respuesta.value_or(QString()));
        switch (leida.tipo) {
        case RespuestaPuerto::Tipo::Cancelada:
            return QString();
        case RespuestaPuerto::Tipo::Valida:
            return leida.puerto;
        case RespuestaPuerto::Tipo::Invalida:
            nombrado = leida.puerto;
            break;
        }
    }
}
