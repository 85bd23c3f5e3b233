#include "platform/shell/puerto_serie.h"

#include "platform/error_sistema.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace {

// Long enough for a short command at 9600 baud on a stalled line; nothing waits longer.
constexpr int kEsperaEscritura = 3000;

} // namespace

PuertoSerie::PuertoSerie(QObject* parent) : QObject(parent), puerto_(new QSerialPort(this)) {
    connect(puerto_, &QSerialPort::readyRead, this, &PuertoSerie::datosRecibidos);
}

PuertoSerie::~PuertoSerie() {
    cerrar();
}

PuertoSerie::Apertura PuertoSerie::abrir(const QString& dispositivo) {
    cerrar();
    puerto_->setPortName(dispositivo);
    if (!puerto_->open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = puerto_->error();
        puerto_->clearError();
        switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return Apertura::NoExiste;
        case QSerialPort::PermissionError:
        case QSerialPort::OpenError:
            return Apertura::EnUso;
        default:
            return Apertura::Fallo;
        }
    }
    const bool configurado = puerto_->setBaudRate(QSerialPort::Baud9600) &&
                             puerto_->setParity(QSerialPort::NoParity) &&
                             puerto_->setDataBits(QSerialPort::Data8) &&
                             puerto_->setStopBits(QSerialPort::OneStop) &&
                             puerto_->setFlowControl(QSerialPort::NoFlowControl);
    if (!configurado) {
        // Not a serial line at all: nothing may be written to it.
        puerto_->close();
        puerto_->clearError();
        return Apertura::Fallo;
    }
    return Apertura::Abierto;
}

bool PuertoSerie::abierto() const {
    return puerto_->isOpen();
}

void PuertoSerie::cerrar() {
    if (puerto_->isOpen())
        puerto_->close();
    puerto_->clearError();
}

void PuertoSerie::vaciarEntrada() {
    if (!puerto_->isOpen())
        return;
    puerto_->clear(QSerialPort::Input);
    puerto_->readAll();
}

void PuertoSerie::escribir(const QByteArray& datos) {
    if (!puerto_->isOpen())
        throw ErrorSistema(ErroresPuerto::NoAbierto,
                           QStringLiteral("El puerto de comunicaciones no está abierto."));
    if (puerto_->write(datos) != datos.size())
        throw ErrorSistema(ErroresPuerto::Escritura,
                           QStringLiteral("No se pudo escribir en el puerto de comunicaciones."));
    while (puerto_->bytesToWrite() > 0) {
        if (!puerto_->waitForBytesWritten(kEsperaEscritura))
            throw ErrorSistema(ErroresPuerto::Escritura,
                               QStringLiteral("No se pudo escribir en el puerto de "
                                              "comunicaciones."));
    }
}

QByteArray PuertoSerie::leer() {
    return puerto_->isOpen() ? puerto_->readAll() : QByteArray();
}

QStringList PuertoSerie::Disponibles() {
    QStringList puertos;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        puertos.append(info.systemLocation());
    puertos.sort();
    return puertos;
}
