#include "platform/shell/documentos.h"

#include "platform/shell/procesos.h"

#include <QFileInfo>
#include <QUrl>

namespace {

QString gPrograma;

// An address with a scheme of two or more letters ("c:" is a drive, not a scheme), or a bare
// "www." address as the shell took it. Nothing when the text is no address.
QString Direccion(const QString& documento) {
    if (documento.startsWith(u"www.", Qt::CaseInsensitive))
        return Direccion(QStringLiteral("http://") + documento);
    const QUrl url(documento, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().size() < 2 || url.isLocalFile()) return {};
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

namespace Documentos {

int Abrir(const QString& documento) {
    if (documento.isEmpty()) return NoEncontrado;
    QString argumento;
    const QUrl url(documento, QUrl::TolerantMode);
    const QString ruta = url.isLocalFile() ? url.toLocalFile() : documento;
    const QFileInfo info(ruta);
    if (info.exists()) {
        // As an absolute path a name beginning with "-" cannot pass for an option of the opener.
        argumento = info.absoluteFilePath();
    } else {
        argumento = Direccion(documento);
        if (argumento.isEmpty()) return NoEncontrado;
    }
    const QString programa = gPrograma.isEmpty() ? QStringLiteral("xdg-open") : gPrograma;
    return Procesos::Iniciar(programa, {argumento}, false) > 0 ? Abierto : SinAsociacion;
}

void FijarProgramaApertura(const QString& programa) {
    gPrograma = programa;
}

} // namespace Documentos
