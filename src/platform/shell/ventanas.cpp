#include "platform/shell/ventanas.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// A window manager that does not answer within this time is taken as not there.
constexpr int kEsperaWmctrl = 3000;

bool Ejecutar(const QString& wmctrl, const QStringList& argumentos, QByteArray* salida) {
    QProcess proceso;
    proceso.start(wmctrl, argumentos);
    if (!proceso.waitForFinished(kEsperaWmctrl)) {
        proceso.kill();
        proceso.waitForFinished();
        return false;
    }
    if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0) return false;
    if (salida) *salida = proceso.readAllStandardOutput();
    return true;
}

} // namespace

namespace Ventanas {

QList<VentanaListada> LeerListado(QStringView salida) {
    static const QRegularExpression linea(
        QStringLiteral("^(0x[0-9a-fA-F]+)\\s+-?\\d+\\s+\\S+(?: (.*))?$"));
    QList<VentanaListada> ventanas;
    for (QStringView texto : salida.split(u'\n')) {
        if (texto.endsWith(u'\r')) texto.chop(1);
        const auto m = linea.match(texto.toString());
        if (m.hasMatch()) ventanas.append({m.captured(1), m.captured(2)});
    }
    return ventanas;
}

std::optional<QString> ElegirVentana(const QList<VentanaListada>& ventanas, const QString& titulo) {
    if (titulo.isEmpty()) return std::nullopt;
    for (const auto& v : ventanas) {
        if (v.titulo.compare(titulo, Qt::CaseInsensitive) == 0) return v.id;
    }
    for (const auto& v : ventanas) {
        if (v.titulo.startsWith(titulo, Qt::CaseInsensitive)) return v.id;
    }
    return std::nullopt;
}

bool Activar(const QString& titulo) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") || titulo.isEmpty()) return false;
    const QString wmctrl = QStandardPaths::findExecutable(QStringLiteral("wmctrl"));
    if (wmctrl.isEmpty()) return false;
    QByteArray listado;
    if (!Ejecutar(wmctrl, {QStringLiteral("-u"), QStringLiteral("-l")}, &listado)) return false;
    const auto id = ElegirVentana(LeerListado(QString::fromUtf8(listado)), titulo);
    if (!id) return false;
    return Ejecutar(wmctrl, {QStringLiteral("-i"), QStringLiteral("-a"), *id}, nullptr);
}

} // namespace Ventanas
