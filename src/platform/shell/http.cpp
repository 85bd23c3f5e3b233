#include "platform/shell/http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

bool ServidorAusente(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace Http {

Respuesta Leer(const QUrl& direccion, int milisegundos) {
    QNetworkAccessManager red;
    QNetworkRequest peticion(direccion);
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* respuesta = red.get(peticion);

    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
    QObject::connect(respuesta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    limite.start(milisegundos);
    if (!respuesta->isFinished()) espera.exec();

    Respuesta r;
    if (!respuesta->isFinished()) {
        respuesta->abort();
        r.resultado = Resultado::TiempoAgotado;
        r.error = QStringLiteral("tiempo agotado");
    } else {
        r.estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.cuerpo = respuesta->readAll();
        const QNetworkReply::NetworkError error = respuesta->error();
        // An HTTP error status still brings the server's own page; a refused redirect does not.
        if (error == QNetworkReply::NoError || r.estado >= 400)
            r.resultado = Resultado::Recibido;
        else
            r.resultado =
                ServidorAusente(error) ? Resultado::ServidorNoDisponible : Resultado::Fallo;
        if (r.resultado != Resultado::Recibido) r.error = respuesta->errorString();
    }
    delete respuesta;
    return r;
}

} // namespace Http
