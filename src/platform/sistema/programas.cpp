#include "platform/sistema/programas.h"

#include "platform/sistema/directorios.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kExtensionWindows = QStringLiteral(".exe");

} // namespace

QString NombrePrograma(const QString& nombre) {
    if (nombre.endsWith(kExtensionWindows, Qt::CaseInsensitive))
        return nombre.left(nombre.size() - kExtensionWindows.size());
    return nombre;
}

QString BuscarPrograma(const QString& carpeta, const QString& nombre) {
    const QString programa = NombrePrograma(nombre);
    if (programa.isEmpty()) return QString();
    return Directorios::BuscarSinMayusculas(carpeta, programa);
}

QString BuscarPrograma(const QString& ruta) {
    const qsizetype barra = ruta.lastIndexOf(u'/');
    return BuscarPrograma(ruta.left(barra + 1), ruta.mid(barra + 1));
}

bool CoincidePatron(const QFileInfo& fichero, const QString& patron) {
    if (patron.isEmpty() || patron == QStringLiteral("*.*")) return true;
    const QString nombre = fichero.fileName();
    if (patron.endsWith(kExtensionWindows, Qt::CaseInsensitive))
        return fichero.isExecutable() && fichero.isFile() &&
               QDir::match(NombrePrograma(patron), nombre);
    // QDir::match compares without regard to case, as the Windows file list did.
    return QDir::match(patron, nombre);
}
