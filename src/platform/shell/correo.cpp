#include "platform/shell/correo.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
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
    const QString programa = gPrograma.isEmpty()
                                 ? QStandardPaths::findExecutable(QStringLiteral("xdg-email"))
                                 : gPrograma;
    if (programa.isEmpty()) return Resultado::SinPrograma;

    // Not parented and not killed on timeout: a mail program that keeps xdg-email waiting holds the
    // user's message, so the process is left to end when the user is done with it.
    auto* proceso = new QProcess;
    proceso->setProgram(programa);
    proceso->setArguments(*argumentos);
    proceso->setStandardInputFile(QProcess::nullDevice());
    proceso->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso->setStandardOutputFile(QProcess::nullDevice());

    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
    QObject::connect(proceso, &QProcess::finished, &espera, &QEventLoop::quit);
    QObject::connect(proceso, &QProcess::errorOccurred, &espera, &QEventLoop::quit);
    proceso->start();
    limite.start(kEsperaMs);
    if (proceso->state() != QProcess::NotRunning) espera.exec(QEventLoop::ExcludeUserInputEvents);

    if (proceso->state() != QProcess::NotRunning) {
        QObject::connect(proceso, &QProcess::finished, proceso, &QObject::deleteLater);
        return Resultado::Entregado;
    }
    const bool arrancado = proceso->error() != QProcess::FailedToStart;
    const bool normal = proceso->exitStatus() == QProcess::NormalExit;
    const int codigo = proceso->exitCode();
    delete proceso;
    if (!arrancado) return Resultado::SinPrograma;
    return normal ? SegunSalida(codigo) : Resultado::Fallo;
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
