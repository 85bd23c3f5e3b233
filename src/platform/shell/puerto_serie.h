#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QSerialPort;

// Error numbers of the serial port, as the program's error handling tells them apart.
namespace ErroresPuerto {
inline constexpr long NoExiste = 8002;  // no such device
inline constexpr long EnUso = 8005;     // another program has it, or it may not be opened
inline constexpr long NoAbierto = 8012; // an operation on a port that is not open
inline constexpr long Escritura = 8015; // the bytes could not be written
} // namespace ErroresPuerto

// A serial port for talking to a modem: 9600 baud, no parity, 8 data bits, 1 stop bit, no flow
// control. Device names are Linux paths ("/dev/ttyS0", "/dev/ttyUSB0"; any tty, a pseudo-terminal
// included, serves).
class PuertoSerie : public QObject {
    Q_OBJECT
public:
    enum class Apertura { Abierto, NoExiste, EnUso, Fallo };

    explicit PuertoSerie(QObject* parent = nullptr);
    ~PuertoSerie() override;

    // Closes it first when it is open.
    Apertura abrir(const QString& dispositivo);
    bool abierto() const;
    void cerrar();
    // Drops whatever arrived and was not read.
    void vaciarEntrada();
    // Writes and waits, a few seconds at most, for the bytes to leave. Raises ErrorSistema
    // (ErroresPuerto) when the port is not open or the bytes could not be written.
    void escribir(const QByteArray& datos);
    // Everything that has arrived.
    QByteArray leer();

    // The serial ports the system lists, by device path, in order.
    static QStringList Disponibles();

Q_SIGNALS:
    // Bytes arrived (delivered while the event loop runs).
    void datosRecibidos();

private:
    QSerialPort* puerto_;
};
