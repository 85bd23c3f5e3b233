#include "platform/shell/correo.h"

#include "platform/shell/procesos.h"

#include <QUrl>

#include <utility>

namespace {

QString gPrograma; // replacement for xdg-email, empty for the real one

// How long xdg-email gets to refuse the message before we take it as handed over: it checks its
// arguments and attachments at once, but some mail programs keep it waiting until they close.
constexpr int kEsperaMs = 5000;

// xdg-email's exit codes.
constexpr int kErrorSintaxis = 1;
constexpr int kFicheroNoExiste = 2;
constexpr int kSinHerramienta = 3;
constexpr int kFicheroIlegible = 5;

bool DireccionDirecta(const QString& direccion) {
    return direccion.contains(u'@') && !direccion.startsWith(u'-') &&
           !direccion.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

QString Codificar(const QString& valor, const QByteArray& sinCodificar = {}) {
    return QString::fromLatin1(QUrl::toPercentEncoding(valor, sinCodificar));
}

Correo::Resultado SegunSalida(int codigo) {
    switch (codigo) {
    case 0:
        return Correo::Resultado::Entregado;
    case kErrorSintaxis:
        return Correo::Resultado::Fallo;
    case kFicheroNoExiste:
        return Correo::Resultado::AdjuntoNoEncontrado;
    case kSinHerramienta:
        return Correo::Resultado::SinPrograma;
    case kFicheroIlegible:
        return Correo::Resultado::AdjuntoIlegible;
    default:
        return Correo::Resultado::Fallo;
    }
}

} // namespace

namespace Correo {

std::optional<QStringList> ArgumentosXdgEmail(const Mensaje& mensaje) {
    QStringList argumentos{QStringLiteral("--utf8")};
    QStringList directas;
    for (const Destinatario& d : mensaje.destinatarios) {
        if (d.direccion.isEmpty()) continue;
        switch (d.clase) {
        case Clase::Para:
            if (!DireccionDirecta(d.direccion)) return std::nullopt;
            directas << d.direccion;
            break;
        case Clase::Copia:
            argumentos << QStringLiteral("--cc") << d.direccion;
            break;
        case Clase::CopiaOculta:
            argumentos << QStringLiteral("--bcc") << d.direccion;
            break;
        }
    }
    if (!mensaje.asunto.isEmpty()) argumentos << QStringLiteral("--subject") << mensaje.asunto;
    if (!mensaje.cuerpo.isEmpty()) argumentos << QStringLiteral("--body") << mensaje.cuerpo;
    for (const QString& adjunto : mensaje.adjuntos) {
        if (!adjunto.isEmpty()) argumentos << QStringLiteral("--attach") << adjunto;
    }
    return argumentos + directas;
}

Resultado Enviar(const Mensaje& mensaje) {
    const auto argumentos = ArgumentosXdgEmail(mensaje);
    if (!argumentos) return Resultado::DestinatarioIncorrecto;
    const QString programa = gPrograma.isEmpty() ? QStringLiteral("xdg-email") : gPrograma;
    // Not stopped when the time is up: a mail program that keeps xdg-email waiting holds the
    // user's message, so it is left to end when the user is done with it.
    int codigo = 0;
    switch (Procesos::IniciarYEsperarConEventos(programa, *argumentos, kEsperaMs, true, &codigo)) {
    case Procesos::Espera::NoIniciado:
        return Resultado::SinPrograma;
    case Procesos::Espera::Terminado:
        return SegunSalida(codigo);
    default:
        return Resultado::Entregado;
    }
}

QString CambiarPrograma(const QString& programa) {
    return std::exchange(gPrograma, programa);
}

QString EnlaceMailTo(const QString& direccion, const QString& copia, const QString& copiaOculta,
                     const QString& asunto, const QString& cuerpo) {
    const QByteArray direcciones("@,");
    return QStringLiteral("mailto:") + Codificar(direccion, direcciones) + QStringLiteral("?cc=") +
           Codificar(copia, direcciones) + QStringLiteral("&bcc=") +
           Codificar(copiaOculta, direcciones) + QStringLiteral("&subject=") + Codificar(asunto) +
           QStringLiteral("&body=") + Codificar(cuerpo);
}

} // namespace Correo
