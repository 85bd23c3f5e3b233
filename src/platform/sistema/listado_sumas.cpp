#include "platform/sistema/listado_sumas.h"

#include "platform/sistema/fichero_entero.h"

#include <QFile>
#include <QFileInfo>

#include <cctype>

namespace {

constexpr qsizetype kLargoSumaSha256 = 64; // hexadecimal digits of a SHA-256

} // namespace

QList<QByteArray> LineasListado(const QByteArray& listado) {
    QList<QByteArray> lineas = listado.split('\n');
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    for (QByteArray& l : lineas)
        if (l.endsWith('\r')) l.chop(1);
    return lineas;
}

std::optional<LineaSuma> LeerLineaSuma(const QByteArray& linea) {
    if (linea.size() < kLargoSumaSha256 + 3) return std::nullopt;
    const QByteArray hexadecimal = linea.left(kLargoSumaSha256);
    for (const char c : hexadecimal)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    if (linea.at(kLargoSumaSha256) != ' ' ||
        (linea.at(kLargoSumaSha256 + 1) != ' ' && linea.at(kLargoSumaSha256 + 1) != '*'))
        return std::nullopt;
    return LineaSuma{QByteArray::fromHex(hexadecimal),
                     QString::fromUtf8(linea.mid(kLargoSumaSha256 + 2))};
}

bool ListadoCompleto(const QString& listado) {
    QFile f(listado);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> lineas = LineasListado(f.readAll());
    if (f.error() != QFileDevice::NoError) return false;
    const QString carpeta = QFileInfo(listado).path() + u'/';
    bool alguno = false;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        if (lineas.at(i).isEmpty()) continue;
        const std::optional<LineaSuma> linea = LeerLineaSuma(lineas.at(i));
        if (!linea || linea->nombre.startsWith(u'/') || linea->nombre.split(u'/').contains(u".."))
            return false;
        // Read without following a link, as the way back reads it.
        if (SumaSha256(carpeta + linea->nombre, false) != linea->suma) return false;
        alguno = true;
    }
    return alguno;
}
