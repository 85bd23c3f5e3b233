#pragma once

#include "utilities/paquete_actualizacion.h"

#include <QString>
#include <functional>
#include <optional>

// Reading an update package from its folder and installing it in the program directory.
namespace Actualizacion {

inline const QString kAdministrador =
    QStringLiteral("La actualización la debe instalar el administrador del equipo.");

// This program: the key of IdAplicacion, the fiscal year and its version.
Programa ProgramaPropio();

// Reads the folder's listing and hashes every file it names, never through a link, and checks
// them.
Verificacion LeerPaquete(const QString& carpeta, const Programa& propio, Sentido sentido);

// Each step of an installation, named ("conservado Ruk2016", "listado", "preparado Ruk2016",
// "colocado Ruk2016"), for whoever follows it.
using Observador = std::function<void(const QString& paso)>;

// Installs checked files in the program directory (ending in "/"). Every file is first copied
// whole from its package beside its target, a block at a time, and kept only when the bytes copied
// still have the SHA-256 checked; only when all are written are they renamed into place, one by
// one: whenever the work stops, each program file is the old one or the new one. With conservar, the
// files about to be replaced are first kept in that version's folder (anterior-1.04/, with a
// listing of its own) so that it can be put back; a file kept there already is not replaced.
// Answers why nothing was installed, or an empty text once every file is in place.
QString Instalar(const QString& programa, const QList<FicheroVerificado>& ficheros,
                 const std::optional<Programa>& conservar, const Observador& observador = {});

// The latest earlier version kept in the program directory, with the folder holding it.
struct VersionConservada {
    QString carpeta; // ending in "/"
    QString version;
};
std::optional<VersionConservada> BuscarVersionAnterior(const QString& programa,
                                                       const Programa& propio);

// The program an installation left in place, to be started when this one ends; it is started only
// while its file still holds the bytes it was installed with.
void RecordarProgramaInstalado(const QString& ruta);
bool ProgramaVerificado(const QString& ruta);

} // namespace Actualizacion
