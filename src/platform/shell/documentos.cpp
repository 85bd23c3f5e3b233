#include "platform/shell/documentos.h"

#include "platform/shell/procesos.h"

#include <QFileInfo>
#include <QUrl>

namespace {

QString gPrograma;

// The opener ends once it has handed the document over, or having failed: xdg-open takes a few
// seconds to give up when the desktop has no browser or viewer. Where it starts the program in the
// foreground it stays with it, so one still running after a generous while has opened it.
constexpr int kLimiteApertura = 15000;
int gLimite = kLimiteApertura;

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
    int salida = 0;
    switch (Procesos::IniciarYEsperarConEventos(programa, {argumento}, gLimite, false, &salida)) {
    case Procesos::Espera::NoIniciado:
        return SinAsociacion;
    case Procesos::Espera::Terminado:
        return salida == 0 ? Abierto : SinAsociacion;
    default:
        return Abierto;
    }
}

void FijarProgramaApertura(const QString& programa, int limite) {
    gPrograma = programa;
    gLimite = limite > 0 ? limite : kLimiteApertura;
}

} // namespace Documentos
