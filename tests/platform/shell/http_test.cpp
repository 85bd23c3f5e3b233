#include "platform/shell/http.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <string>

namespace {

// A web server of the test's own on 127.0.0.1: answers every request with the text it is given,
// or, when told to keep quiet, reads the request and never answers.
class ServidorLocal {
public:
    explicit ServidorLocal(QByteArray respuesta) : respuesta_(std::move(respuesta)) {
        servidor_.listen(QHostAddress::LocalHost);
        QObject::connect(&servidor_, &QTcpServer::newConnection, &servidor_, [this] {
            while (QTcpSocket* conexion = servidor_.nextPendingConnection()) {
                QObject::connect(conexion, &QTcpSocket::readyRead, conexion, [this, conexion] {
                    pedido_ += conexion->readAll();
                    if (!pedido_.contains("\r\n\r\n") || respuesta_.isEmpty()) return;
                    conexion->write(respuesta_);
                    conexion->disconnectFromHost();
                });
            }
        });
    }

    QUrl direccion(const QString& ruta) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(servidor_.serverPort()).arg(ruta));
    }
    const QByteArray& pedido() const { return pedido_; }

private:
    QTcpServer servidor_;
    QByteArray respuesta_;
    QByteArray pedido_;
};

QByteArray Pagina(const char* estado, const QByteArray& cuerpo) {
    return QByteArray("HTTP/1.1 ") + estado +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(cuerpo.size()) +
           "\r\nConnection: close\r\n\r\n" + cuerpo;
}

} // namespace

// The page and the server's own error page are both read; the request names the page asked.
TEST(Http, LeeLaPaginaYLaDeError) {
    struct Caso {
        const char* estado;
        int numero;
        QByteArray cuerpo;
    };
    const Caso casos[] = {
        {"200 OK", 200, "Versión ###1.05___1"},
        {"404 Not Found", 404, "<html><head><title>No existe</title></head></html>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        ServidorLocal servidor(Pagina(c.estado, c.cuerpo));
        const Http::Respuesta r =
            Http::Leer(servidor.direccion(QStringLiteral("/v/vubruk.txt")), 30000);
        EXPECT_EQ(r.resultado, Http::Resultado::Recibido) << r.error.toStdString();
        EXPECT_EQ(r.estado, c.numero);
        EXPECT_EQ(r.cuerpo, c.cuerpo);
        EXPECT_TRUE(servidor.pedido().startsWith("GET /v/vubruk.txt HTTP/1.1\r\n"));
    }
}

// A server that never answers is given up at the limit, not before, and the window events go on
// meanwhile. The limit runs from the call: when the machine is too busy for the request to reach
// the server within it, the server was not tried yet, so the test tries again with twice the limit.
TEST(Http, ServidorMudoAgotaElTiempo) {
    constexpr int kMaximo = 300 << 7;
    for (int limite = 300;; limite *= 2) {
        SCOPED_TRACE("límite " + std::to_string(limite) + " ms");
        ServidorLocal servidor{QByteArray()};
        int eventos = 0;
        QTimer latido;
        QObject::connect(&latido, &QTimer::timeout, [&] { ++eventos; });
        latido.start(5);
        QElapsedTimer reloj;
        reloj.start();
        const Http::Respuesta r = Http::Leer(servidor.direccion(QStringLiteral("/")), limite);
        const qint64 tardado = reloj.elapsed();
        EXPECT_EQ(r.resultado, Http::Resultado::TiempoAgotado);
        EXPECT_TRUE(r.cuerpo.isEmpty());
        // The limit's timer may fire up to 5 % early.
        EXPECT_GE(tardado, limite - limite / 20);
        if (!servidor.pedido().contains("\r\n\r\n") && limite < kMaximo)
            continue;
        EXPECT_TRUE(servidor.pedido().startsWith("GET / HTTP/1.1\r\n"))
            << servidor.pedido().toStdString();
        EXPECT_GT(eventos, 0);
        break;
    }
}

// Nobody listening: the server is not available.
TEST(Http, SinServidor) {
    quint16 puerto = 0;
    {
        QTcpServer libre;
        ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
        puerto = libre.serverPort();
    }
    const Http::Respuesta r =
        Http::Leer(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(puerto)), 30000);
    EXPECT_EQ(r.resultado, Http::Resultado::ServidorNoDisponible);
    EXPECT_FALSE(r.error.isEmpty());
}
