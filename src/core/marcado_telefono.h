#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the telephone dialer sends to the modem and how it names the modem's port, apart from its
// window.

// The number as it is dialled: trimmed, without blanks, ".", "-", "(" and ")", and then with only
// the characters a modem dials (digits, "*", "#", ",", "P", "T", "W", and "+" in front). Anything
// else (a carriage return, ";", a repeated "+") would let a stored telephone send the modem a
// command of its own.
QString LimpiarNumero(const QString& texto);

// "ATDT", the number, ";" and a carriage return: the modem dials and stays in command mode.
QByteArray ComandoMarcado(const QString& numero);
// The modem leaves the line to the telephone.
inline const QByteArray kComandoColgar = QByteArrayLiteral("ATH\r");

// The INI setting of the modem's port: [General] "Modem COM" of the shared INI file.
inline const QString kClavePuertoModem = QStringLiteral("Modem COM");
// The port used when the setting is missing: the second serial port.
inline const QString kPuertoModemPorDefecto = QStringLiteral("2");

// The device a setting names: a number n from 1 to 16 is the n-th serial port ("/dev/ttyS" and
// n - 1), as the ports are numbered in the port question; a path is the device itself; an empty
// setting is the default port.
QString DispositivoModem(const QString& valor);

// The port question: the port that failed, how ports are numbered, and the serial ports the system
// lists.
QString PreguntaPuerto(const QString& fallido, const QStringList& disponibles);

// An answer to the port question: an empty answer gives up; a whole number from 1 to 16 or a
// device path ("/dev/...") is a port; anything else asks again.
struct RespuestaPuerto {
    enum class Tipo { Cancelada, Valida, Invalida } tipo;
    QString puerto; // the answer trimmed, as it is stored in the setting
};
RespuestaPuerto LeerRespuestaPuerto(const QString& respuesta);
