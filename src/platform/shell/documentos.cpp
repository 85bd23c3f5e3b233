#include "platform/shell/documentos.h"

#include "platform/shell/procesos.h"

#include <QFileInfo>
#include <QUrl>

namespace {

QString gPrograma;

// How long the opener is watched: one that fails (no program for the address or the file) says so
// at once, one that succeeds hands over and ends, or stays with the program it started.
constexpr int kEsperaApertura = 2000;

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
    switch (Procesos::IniciarYEsperar(programa, {argumento}, kEsperaApertura, false, false, &salida)) {
    case Procesos::Espera::NoIniciado:
        return SinAsociacion;
    case Procesos::Espera::Terminado:
        return salida == 0 ? Abierto : SinAsociacion;
    default:
        return Abierto;
    }
}

void FijarProgramaApertura(const QString& programa) {
    gPrograma = programa;
}

} // namespace Documentos
