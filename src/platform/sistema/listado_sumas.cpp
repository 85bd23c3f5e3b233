#include "platform/sistema/listado_sumas.h"

#include "platform/sistema/sin_enlaces.h"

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

std::optional<QHash<QString, QByteArray>> SumasListadas(const QString& carpeta,
                                                        const QString& listado) {
    const BytesFichero leido = LeerBytesSinEnlaces(carpeta, listado);
    if (leido.clase != ClaseFichero::Fichero) return std::nullopt;
    const QList<QByteArray> lineas = LineasListado(leido.bytes);
    QHash<QString, QByteArray> sumas;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        if (lineas.at(i).isEmpty()) continue;
        const std::optional<LineaSuma> linea = LeerLineaSuma(lineas.at(i));
        if (!linea || linea->nombre.startsWith(u'/') || linea->nombre.split(u'/').contains(u".."))
            return std::nullopt;
        sumas.insert(linea->nombre, linea->suma);
    }
    return sumas;
}

bool ListadoCompleto(const QString& carpeta, const QString& listado) {
    const std::optional<QHash<QString, QByteArray>> sumas = SumasListadas(carpeta, listado);
    if (!sumas || sumas->isEmpty()) return false;
    const qsizetype barra = listado.lastIndexOf(u'/');
    const QString conservados = barra < 0 ? QString() : listado.left(barra + 1);
    for (auto s = sumas->cbegin(); s != sumas->cend(); ++s) {
        // Read as the way back reads it.
        const ContenidoFichero contenido = LeerSinEnlaces(carpeta, conservados + s.key());
        if (contenido.clase != ClaseFichero::Fichero || contenido.suma != s.value()) return false;
    }
    return true;
}
