#include "platform/ini/directorios_familia.h"

#include "platform/ini/ini.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kPathAplicacion = QStringLiteral("PathAplicacion");
const QString kPathDatos = QStringLiteral("PathDatos");

} // namespace

QString ConBarraFinal(QString ruta) {
    if (!ruta.isEmpty() && !ruta.endsWith(u'/')) ruta += u'/';
    return ruta;
}

QString CarpetaDatosPorDefecto() {
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentos.isEmpty()) documentos = QDir::homePath();
    return ConBarraFinal(documentos) + QStringLiteral("Ruk2016/Datos/");
}

DirectoriosFamilia LeerDirectoriosFamilia() {
    return {LeerIni(kFicheroIniFamilia, kGeneral, kPathAplicacion),
            LeerIni(kFicheroIniFamilia, kGeneral, kPathDatos)};
}

DirectoriosIniciales DirectoriosPrimeraVez(const QString& carpetaPrograma) {
    DirectoriosIniciales iniciales{LeerDirectoriosFamilia(), false};
    DirectoriosFamilia& d = iniciales.directorios;
    if (!d.programa.isEmpty() || !d.datos.isEmpty()) return iniciales;
    d.programa = ConBarraFinal(carpetaPrograma);
    d.datos = CarpetaDatosPorDefecto();
    GrabarIni(kFicheroIniFamilia, kGeneral, kPathAplicacion, d.programa);
    GrabarIni(kFicheroIniFamilia, kGeneral, kPathDatos, d.datos);
    iniciales.escritos = true;
    return iniciales;
}

QString LeerDirectorioOPorDefecto(const QString& clave, const QString& porDefecto) {
    const QString valor = LeerIni(kFicheroIniFamilia, kGeneral, clave);
    if (!valor.isEmpty()) return valor;
    GrabarIni(kFicheroIniFamilia, kGeneral, clave, porDefecto);
    return porDefecto;
}
