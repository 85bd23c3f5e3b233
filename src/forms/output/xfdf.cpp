/*
 * Copies an XFDF guide token by token from a stream reader into a stream writer, replacing
 * numbered placeholders in its character data. Sustituir rewrites each text run. RellenarXfdf
 * rejects a guide that carries a DTD or whose first element is not xfdf.
 */
#include "forms/output/xfdf.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

QString Sustituir(const QString& texto, const QStringList& valores) {
    // The index has at most nine digits and no leading zero, so toInt cannot overflow: "#007#" and
    // "#1234567890#" stay as text.
    static const QRegularExpression marcador(QStringLiteral("#(0|[1-9][0-9]{0,8})#"));
    QString resultado;
    qsizetype desde = 0;
    for (auto it = marcador.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Text between the previous match and this one is copied unchanged, and values are never
        // scanned again.
        resultado += QStringView(texto).mid(desde, m.capturedStart() - desde);
        const int indice = m.capturedView(1).toInt();
        // An index past the list adds nothing: "#5#" with three values becomes empty.
        if (indice < valores.size()) resultado += valores[indice];
        desde = m.capturedEnd();
    }
    resultado += QStringView(texto).mid(desde);
    return resultado;
}

} // namespace

std::optional<QByteArray> RellenarXfdf(const QByteArray& guia, const QStringList& valores) {
    QXmlStreamReader lector(guia);
    QByteArray salida;
    QXmlStreamWriter escritor(&salida);
    bool raiz = false;
    while (!lector.atEnd()) {
        switch (lector.readNext()) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Invalid:
            break;
        case QXmlStreamReader::DTD:
            // A guide names fields; it declares no entities of its own.
            return std::nullopt;
        case QXmlStreamReader::StartElement:
            if (!raiz) {
                // The first element decides: any other root gives no output.
                if (lector.name() != u"xfdf") return std::nullopt;
                raiz = true;
                escritor.writeStartDocument(QStringLiteral("1.0"));
            }
            escritor.writeCurrentToken(lector);
            break;
        case QXmlStreamReader::Characters:
            // Text before the root, such as leading whitespace, is dropped.
            if (!raiz) break;
            escritor.writeCharacters(Sustituir(lector.text().toString(), valores));
            break;
        default:
            // Comments, processing instructions and end tags are copied only once the root has
            // been accepted.
            if (raiz) escritor.writeCurrentToken(lector);
            break;
        }
    }
    // A malformed guide, or one without elements, gives nothing; writeEndDocument closes whatever
    // elements are still open.
    if (lector.hasError() || !raiz) return std::nullopt;
    escritor.writeEndDocument();
    return salida;
}
