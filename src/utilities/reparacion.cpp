/*
 * Supports the repair and compaction of one database: the free-space check before it, the folder
 * and unique name the original is kept under, the call into the engine, and the Spanish texts
 * shown afterwards. RepararCompactar relies on its caller having checked the space. It makes
 * Seguridad/ when it is missing, picks the original's name with RutaOriginal, and passes that path
 * and the progress callback to EspacioTrabajo::repairDatabase. LineasPerdidas turns the returned
 * report into lines for the user, and CopiaSemanal and AvisoNadaSalvado serve the case where
 * nothing was recovered.
 */
#include "utilities/reparacion.h"

#include "core/rutinas_tablas.h"
#include "platform/db/errores_jet.h"
#include "platform/sistema/directorios.h"
#include "platform/ui/reloj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace reparacion_bd {
namespace {

// One lost range as text: (7, 7) gives "7", and (3, 9) gives "3 a 9".
QString Rango(const std::pair<qint64, qint64>& r) {
    return r.first == r.second ? QString::number(r.first)
                               : QString::number(r.first) + QStringLiteral(" a ") +
                                     QString::number(r.second);
}

} // namespace
} // namespace reparacion_bd

namespace Reparacion {

bool EspacioSuficiente(qint64 tamanoFichero, double bytesLibres) {
    // The comparison is made in double because the free space arrives as one, and it is strict. A
    // 10,000,000-byte file needs more than 21,000,000 bytes free.
    return static_cast<double>(tamanoFichero) * 2 + 1000000 < bytesLibres;
}

bool HayEspacioParaReparar(const QString& ruta) {
    // QFileInfo::size is 0 for a path that does not exist, so the check then asks only for the
    // fixed 1,000,000 bytes.
    return EspacioSuficiente(QFileInfo(ruta).size(), EspacioLibreEnDisco(ruta));
}

QString UnidadDe(const QString& ruta) {
    // Takes the root of the file system that holds the file's folder, with native separators, so
    // on Windows it reads like "C:\".
    return QDir::toNativeSeparators(QStorageInfo(QFileInfo(ruta).absolutePath()).rootPath());
}

QString AvisoSinEspacio(const QString& unidad) {
    return QStringLiteral("En la unidad '") + unidad +
           QStringLiteral("' no hay espacio suficiente para realizar los procesos de reparación y "
                          "compactación de las bases de datos. Estos dos procesos no se realizarán.");
}

QString CarpetaSeguridad(const QString& carpetaDatos) {
    // Plain concatenation, so carpetaDatos must already end in "/".
    return carpetaDatos + QStringLiteral("Seguridad/");
}

QString RutaOriginal(const QString& carpetaDatos, const QString& ruta, const QDateTime& momento) {
    // The name is the file's own name, a dot, and the moment formatted as yyyyMMddHHmmss, inside
    // Seguridad/.
    const QString base = CarpetaSeguridad(carpetaDatos) + QFileInfo(ruta).fileName() + u'.' +
                         momento.toString(QStringLiteral("yyyyMMddHHmmss"));
    QString nombre = base;
    // A dangling link also counts as taken: exists() follows links and is false for it, so
    // isSymLink is checked too. Numbering starts at 2 and goes on until a name is neither a file
    // nor a link.
    for (int n = 2; QFileInfo(nombre).exists() || QFileInfo(nombre).isSymLink(); ++n)
        nombre = base + u'-' + QString::number(n);
    return nombre;
}

ResultadoReparacion RepararCompactar(const QString& ruta, const QString& conectar,
                                     const QString& carpetaDatos,
                                     const std::function<void()>& avance) {
    const QString carpeta = CarpetaSeguridad(carpetaDatos);
    // The folder is made and restricted only when it is missing; an existing folder keeps the
    // permissions it already has.
    if (!QFileInfo(carpeta).isDir()) {
        if (!QDir().mkpath(carpeta)) {
            const long numero = ErrorEscritura(carpeta);
            // The number from ErrorEscritura is used when it gives one; a 0 falls back to
            // RutaNoValida.
            throw ErrorJet(numero ? numero : ErroresJet::RutaNoValida, carpeta);
        }
        // The originals kept there hold the taxpayers' data.
        QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ResultadoReparacion resultado;
    // The name is chosen from the current moment before the repair starts, and the engine receives
    // it as the place to keep the original.
    resultado.original = RutaOriginal(carpetaDatos, ruta, Ahora());
    // Errors from the engine pass straight to the caller, and no ResultadoReparacion is returned
    // then.
    resultado.informe = EspacioTrabajo::repairDatabase(ruta, conectar, {resultado.original, avance});
    return resultado;
}

QStringList LineasPerdidas(const InformeReparacion& informe) {
    QStringList lineas;
    // Only tables with losses are listed. Ranges "1 a 4" and "9" read "1 a 4 y 9"; with three or
    // more ranges, commas join all but the last, which follows " y ".
    for (const InformeReparacion::Tabla& t : informe.conPerdidas()) {
        QStringList rangos;
        for (const auto& r : t.perdidos)
            rangos.append(reparacion_bd::Rango(r));
        QString lista = rangos.takeLast();
        if (!rangos.isEmpty())
            lista = rangos.join(QStringLiteral(", ")) + QStringLiteral(" y ") + lista;
        // The singular wording is used only for exactly one lost row: a single range whose two
        // ends are equal.
        const bool uno = t.perdidos.size() == 1 && t.perdidos[0].first == t.perdidos[0].second;
        lineas.append(QStringLiteral("- Tabla '") + t.nombre + QStringLiteral("': se han recuperado ") +
                      QString::number(t.filas) +
                      (uno ? QStringLiteral(" registros; no se ha podido leer el registro ")
                           : QStringLiteral(" registros; no se han podido leer los registros ")) +
                      lista + u'.');
    }
    return lineas;
}

QString CopiaSemanal(const QString& carpetaDatos, const QString& ruta) {
    // Searched in Seguridad/ with case ignored, so "gen16.mdb.vub" is found for GEN16.MDB.
    return Directorios::BuscarSinMayusculas(CarpetaSeguridad(carpetaDatos),
                                            QFileInfo(ruta).fileName() + QStringLiteral(".Vub"));
}

QString AvisoNadaSalvado(const QString& ruta, const QString& copiaSemanal, const QDateTime& fecha) {
    QString texto = QStringLiteral("No se ha podido recuperar ningún dato de la base de datos ") +
                    QDir::toNativeSeparators(ruta) + QStringLiteral(".\n\n");
    // Without a copy, the date argument is not used.
    if (copiaSemanal.isEmpty())
        return texto + QStringLiteral("No hay ninguna copia de seguridad semanal de esta base de datos.");
    return texto + QStringLiteral("La última copia de seguridad semanal de esta base de datos es ") +
           QDir::toNativeSeparators(copiaSemanal) + QStringLiteral(", del ") +
           fecha.toString(QStringLiteral("dd-MM-yyyy")) +
           QStringLiteral(". Para recuperar los datos de esa fecha, copie ese fichero en lugar de "
                          "la base de datos dañada, con el nombre ") +
           QFileInfo(ruta).fileName() + u'.';
}

} // namespace Reparacion
