#include "forms/output/fichero_telematico.h"

#include "core/globales.h"
#include "platform/sistema/fichero_entero.h"
#include "platform/ui/crear_directorio.h"
#include "platform/ui/dialogos.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <functional>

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

namespace {

// Whether the two readers give the same bytes to their ends, read a piece at a time.
bool MismosBytes(QIODevice& uno, QIODevice& otro) {
    QByteArray a(1 << 16, Qt::Uninitialized), b(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 leidosA = uno.read(a.data(), a.size());
        const qint64 leidosB = otro.read(b.data(), b.size());
        if (leidosA < 0 || leidosB < 0 || leidosA != leidosB ||
            std::memcmp(a.constData(), b.constData(), static_cast<std::size_t>(leidosA)) != 0)
            return false;
        if (leidosA == 0) return true;
    }
}

// Whether the file at destino may be written: nothing of that name stands there, or a file of its
// own that already holds the new bytes (nuevos opens them; nothing is lost), or the user answers
// Yes to replacing it (the default is No). After a No the user is told that nothing was written.
bool ReemplazoAceptado(const QString& destino, const std::function<bool(QFile& existente)>& nuevos) {
    // A link counts as there even when it leads nowhere: it is what the name holds. A directory
    // is no file to replace, and the writing says why it cannot go there.
    const QFileInfo existente(destino);
    if (!existente.isSymLink() && (!existente.exists() || existente.isDir())) return true;
    if (!existente.isSymLink() && existente.isFile()) {
        QFile escrito(destino);
        if (escrito.open(QIODevice::ReadOnly) && nuevos(escrito)) return true;
    }
    const QString ruta = QDir::toNativeSeparators(destino);
    const auto respuesta = Dialogos::Mensaje(
        QStringLiteral("El fichero %1 ya existe.\n\n¿Desea reemplazarlo?").arg(ruta),
        Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta + Dialogos::Defecto::Segundo,
        QStringLiteral("Información"));
    if (respuesta == Dialogos::Respuesta::Si) return true;
    Dialogos::Informacion(
        QStringLiteral("No se ha grabado ningún fichero. El fichero %1 se conserva sin cambios.")
            .arg(ruta));
    return false;
}

} // namespace

EntregaFichero GrabarFicheroTelematico(const QByteArray& bytes, const QString& carpetaTrabajo,
                                       const QString& nombreTrabajo, const QString& directorio,
                                       const QString& fichero) {
    EntregaFichero entrega;
    const QString destino = QDir(directorio).filePath(fichero);
    if (!ReemplazoAceptado(destino, [&](QFile& existente) {
            QBuffer nuevos;
            nuevos.setData(bytes);
            return existente.size() == bytes.size() && nuevos.open(QIODevice::ReadOnly) &&
                   MismosBytes(existente, nuevos);
        })) {
        entrega.rechazado = true;
        return entrega;
    }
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

DirectorioDestino PrepararDirectorioDestino(const QString& directorio) {
    if (QFileInfo(directorio).isDir()) return DirectorioDestino::Existe;
    const auto respuesta = Dialogos::Mensaje(
        QStringLiteral("El Directorio no existe. ¿Desea crearlo ahora?"),
        Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta, QStringLiteral("Información"));
    if (respuesta != Dialogos::Respuesta::Si) return DirectorioDestino::Rechazado;
    // CrearDirectorio leaves the process in the new directory.
    const QString actual = QDir::currentPath();
    const bool creado = CrearDirectorio(QDir(directorio).absolutePath() + u'/');
    QDir::setCurrent(actual);
    return creado ? DirectorioDestino::Existe : DirectorioDestino::NoCreado;
}

QString ImpedimentoCopia(const QString& origen, const QString& destino) {
    const QFileInfo fuente(origen);
    if (!fuente.isFile())
        return QStringLiteral("No existe el fichero %1.").arg(QDir::toNativeSeparators(origen));
    // Written over itself, the file would be lost the moment the copy began.
    const QFileInfo copia(destino);
    if (copia.exists() && copia.canonicalFilePath() == fuente.canonicalFilePath())
        return QStringLiteral("El fichero %1 es el mismo que se quiere copiar.\n\n"
                              "Indique otro directorio o nombre de fichero.")
            .arg(QDir::toNativeSeparators(destino));
    return QString();
}

CopiaFichero CopiarFicheroTelematico(const QString& origen, const QString& directorio,
                                     const QString& fichero) {
    CopiaFichero copia;
    const QString destino = QDir(directorio).filePath(fichero);
    copia.fallo = ImpedimentoCopia(origen, destino);
    if (!copia.fallo.isEmpty()) return copia;
    if (!ReemplazoAceptado(destino, [&](QFile& existente) {
            QFile nuevos(origen);
            return existente.size() == nuevos.size() && nuevos.open(QIODevice::ReadOnly) &&
                   MismosBytes(existente, nuevos);
        })) {
        copia.rechazado = true;
        return copia;
    }
    QFile fuente(origen);
    if (!fuente.open(QIODevice::ReadOnly)) {
        copia.fallo =
            QStringLiteral("No se puede leer el fichero %1.").arg(QDir::toNativeSeparators(origen));
        return copia;
    }
    const auto falloGrabacion = [&](const ResultadoFichero& r) {
        return QStringLiteral("No se puede grabar el fichero %1.\n\n%2")
            .arg(QDir::toNativeSeparators(destino), r.motivo);
    };
    FicheroEntero escrito(destino);
    QByteArray trozo(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 leidos = fuente.read(trozo.data(), trozo.size());
        if (leidos < 0) {
            // Unfinished, the temporary goes and the destination keeps what it held.
            copia.fallo = QStringLiteral("No se puede leer el fichero %1.")
                              .arg(QDir::toNativeSeparators(origen));
            return copia;
        }
        if (leidos == 0) break;
        if (!escrito.escribir(trozo.constData(), leidos)) {
            copia.fallo = falloGrabacion(escrito.resultado());
            return copia;
        }
    }
    const ResultadoFichero terminado = escrito.terminar();
    if (!terminado.grabado()) {
        copia.fallo = falloGrabacion(terminado);
        return copia;
    }
    copia.copiado = true;
    copia.rutaDestino = destino;
    return copia;
}
