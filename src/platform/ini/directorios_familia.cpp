#include "platform/ini/directorios_familia.h"

#include "platform/ini/ini.h"

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kPathAplicacion = QStringLiteral("PathAplicacion");
const QString kPathDatos = QStringLiteral("PathDatos");

} // namespace

QString ConBarraFinal(QString ruta) {
    if (!ruta.isEmpty() && !ruta.endsWith(u'/')) ruta += u'/';
    return ruta;
}

QString CarpetaDatosPorDefecto(const QString& programa) {
    return ConBarraFinal(programa) + QStringLiteral("Datos/");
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
    d.datos = CarpetaDatosPorDefecto(d.programa);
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
