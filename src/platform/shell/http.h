#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

// Reading a page over HTTP with Qt Network, for the few places that look something up on a web
// server. Nothing read here is ever run.
namespace Http {

enum class Resultado {
    Recibido,             // the server answered (whatever its status); cuerpo holds the answer
    TiempoAgotado,        // no whole answer within the limit
    ServidorNoDisponible, // no such host, the connection refused or cut, no network
    Fallo,                // anything else: a refused certificate, an unsafe redirect, ...
};

struct Respuesta {
    Resultado resultado = Resultado::Fallo;
    int estado = 0; // the HTTP status, 0 when none came
    QByteArray cuerpo;
    QString error; // the network layer's words, for a failure
};

// GET of the address. The window events go on while it waits, up to milisegundos. Redirects are
// followed only to addresses as safe as the one asked (never from https to http).
Respuesta Leer(const QUrl& direccion, int milisegundos);

} // namespace Http
