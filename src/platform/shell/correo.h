#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Mail through the desktop's mail program: xdg-email opens a new message, filled in, and the user
// sends it from there. Nothing here sends mail on its own.
namespace Correo {

// The recipient classes, numbered as Simple MAPI numbers them.
enum class Clase { Para = 1, Copia = 2, CopiaOculta = 3 };

struct Destinatario {
    Clase clase = Clase::Para;
    QString direccion;
};

struct Mensaje {
    QString asunto;
    QString cuerpo;
    QList<Destinatario> destinatarios;
    QStringList adjuntos; // full paths
};

enum class Resultado {
    Entregado,   // the mail program has the message
    SinPrograma, // no xdg-email, or no mail program it can reach
    DestinatarioIncorrecto,
    AdjuntoNoEncontrado,
    AdjuntoIlegible,
    Fallo,
};

// The arguments for xdg-email: "--utf8" first, then "--cc", "--bcc", "--subject", "--body" and
// "--attach" with their values, the direct addresses last. Empty values are left out, as
// xdg-email refuses an option without a value. Nothing when a direct address would be read as an
// option or a link of its own (it must hold "@", must not begin with "-" or "mailto:").
std::optional<QStringList> ArgumentosXdgEmail(const Mensaje& mensaje);

// Hands the message to the mail program through xdg-email and waits a few seconds for its
// answer; a mail program that is still busy by then has shown the message.
Resultado Enviar(const Mensaje& mensaje);

// The program Enviar starts, found on the PATH unless one was put in its place (tests use a
// script that records its arguments). Answers the previous replacement.
QString CambiarPrograma(const QString& programa);

// A "mailto:" link with the keys "?cc=", "&bcc=", "&subject=" and "&body=" always present, in that
// order, every value percent-encoded as UTF-8 (addresses keep "@" and ",").
QString EnlaceMailTo(const QString& direccion, const QString& copia, const QString& copiaOculta,
                     const QString& asunto, const QString& cuerpo);

} // namespace Correo
