#include "platform/shell/puerto_serie.h"

#include "apoyo/apoyo.h"
#include "apoyo/pseudoterminal.h"
#include "platform/error_sistema.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <termios.h>

// Opened on a pseudo-terminal: 9600 baud, 8 data bits, no parity, one stop bit, raw; what it
// writes reaches the other end as is, and what arrives is read, announced and can be dropped.
TEST(PuertoSerie, HablaConElOtroExtremo) {
    Pseudoterminal modem;
    ASSERT_TRUE(modem.valido());
    PuertoSerie puerto;
    ASSERT_EQ(puerto.abrir(modem.esclavo()), PuertoSerie::Apertura::Abierto);
    EXPECT_TRUE(puerto.abierto());

    termios modo{};
    ASSERT_EQ(tcgetattr(modem.maestro(), &modo), 0);
    EXPECT_EQ(cfgetospeed(&modo), speed_t(B9600));
    EXPECT_EQ(modo.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(modo.c_cflag & (PARENB | CSTOPB), tcflag_t(0));

    puerto.escribir(QByteArrayLiteral("ATDT912;\r"));
    EXPECT_EQ(modem.leer(), QByteArrayLiteral("ATDT912;\r"));

    modem.escribir(QByteArrayLiteral("viejo"));
    QSignalSpy avisos(&puerto, &PuertoSerie::datosRecibidos);
    ASSERT_TRUE(avisos.wait());
    puerto.vaciarEntrada();
    EXPECT_TRUE(puerto.leer().isEmpty());

    modem.escribir(QByteArrayLiteral("\r\nOK\r\n"));
    QByteArray recibido;
    while (!recibido.contains("OK") && avisos.wait())
        recibido += puerto.leer();
    EXPECT_EQ(recibido, QByteArrayLiteral("\r\nOK\r\n"));

    puerto.cerrar();
    EXPECT_FALSE(puerto.abierto());
    EXPECT_EQ(NumeroError([&] { puerto.escribir("ATH\r"); }), ErroresPuerto::NoAbierto);
    EXPECT_TRUE(puerto.leer().isEmpty());
}

// A device that does not exist, and a file that is no serial line: neither is left open.
TEST(PuertoSerie, AperturasFallidas) {
    DirectorioPrueba dir;
    QFile fichero(dir.ruta(QStringLiteral("fichero")));
    ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
    fichero.close();

    PuertoSerie puerto;
    EXPECT_EQ(puerto.abrir(dir.ruta(QStringLiteral("no-existe"))),
              PuertoSerie::Apertura::NoExiste);
    EXPECT_FALSE(puerto.abierto());
    EXPECT_NE(puerto.abrir(fichero.fileName()), PuertoSerie::Apertura::Abierto);
    EXPECT_FALSE(puerto.abierto());
}
