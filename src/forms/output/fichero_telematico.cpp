#include "forms/output/fichero_telematico.h"

#include "core/globales.h"
#include "platform/sistema/fichero_entero.h"

#include <QDir>
#include <cerrno>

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
    const ResultadoFichero trabajo =
        carpetaTrabajo.isEmpty()
            ? ResultadoFichero{ENOENT, MotivoFalloFichero(ENOENT)}
            : GrabarFicheroEntero(QDir(carpetaTrabajo).filePath(nombreTrabajo), bytes);
    if (!trabajo.grabado()) {
        entrega.fallo = QStringLiteral("No se puede grabar el fichero de trabajo %1 en la carpeta "
                                       "temporal.\n\n%2")
                            .arg(nombreTrabajo, trabajo.motivo);
        return entrega;
    }
    const QString destino = QDir(directorio).filePath(fichero);
    const ResultadoFichero grabado = GrabarFicheroEntero(destino, bytes);
    if (!grabado.grabado()) {
        entrega.fallo = QStringLiteral("No se puede grabar el fichero %1.\n\n%2")
                            .arg(QDir::toNativeSeparators(destino), grabado.motivo);
        return entrega;
    }
    entrega.grabado = true;
    entrega.rutaDestino = destino;
    return entrega;
}
