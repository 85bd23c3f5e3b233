#include "forms/output/fichero_telematico.h"

#include "core/globales.h"

#include <QDir>
#include <QSaveFile>

namespace {

bool GrabarEntero(const QString& ruta, const QByteArray& bytes, QString& fallo) {
    QSaveFile f(ruta);
    // Never straight to the final name, so that a reader never meets half a file.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) {
        fallo = f.errorString();
        return false;
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(bytes) != bytes.size()) {
        fallo = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        fallo = f.errorString();
        return false;
    }
    return true;
}

} // namespace

QString PeriodoTelematico(const QString& periodo) {
    return periodo.size() == 1 ? periodo + u'T' : periodo;
}

QString EnmarcarAutoliquidacion(const QString& modelo, const QString& periodoTexto,
                                const QStringList& registros) {
    const QString anyo = QString::number(kAnyoFiscal);
    QString texto;
    texto.reserve(400 + registros.size() * 1700);
    texto += QStringLiteral("<T") + modelo + u'0' + anyo + periodoTexto + QStringLiteral("0000><AUX>");
    texto += QString(300, u' ');
    texto += QStringLiteral("</AUX>");
    for (const QString& r : registros) texto += r;
    texto += QStringLiteral("</T") + modelo + u'0' + anyo + periodoTexto + QStringLiteral("0000>");
    return texto;
}

EntregaFichero GrabarFicheroTelematico(const QByteArray& bytes, const QString& carpetaTrabajo,
                                       const QString& nombreTrabajo, const QString& directorio,
                                       const QString& fichero) {
    EntregaFichero entrega;
    QString fallo;
    if (carpetaTrabajo.isEmpty() ||
        !GrabarEntero(QDir(carpetaTrabajo).filePath(nombreTrabajo), bytes, fallo)) {
        entrega.fallo = QStringLiteral("No se puede grabar el fichero de trabajo %1 en la carpeta "
                                       "temporal: %2")
                            .arg(nombreTrabajo, fallo);
        return entrega;
    }
    const QString destino = QDir(directorio).filePath(fichero);
    if (!GrabarEntero(destino, bytes, fallo)) {
        entrega.fallo = QStringLiteral("No se puede grabar el fichero %1: %2.\n\nCompruebe que el "
                                       "directorio existe y que tiene permiso para escribir en él.")
                            .arg(QDir::toNativeSeparators(destino), fallo);
        return entrega;
    }
    entrega.grabado = true;
    entrega.rutaDestino = destino;
    return entrega;
}
