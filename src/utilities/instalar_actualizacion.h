#pragma once

#include "platform/sistema/instalacion_pendiente.h"
#include "utilities/paquete_actualizacion.h"

#include <QString>
#include <optional>

// Reading an update package from its folder and installing it in the program directory.
namespace Actualizacion {

inline const QString kAdministrador =
    QStringLiteral("La actualización la debe instalar el administrador del equipo.");

// This program: the key of IdAplicacion, the fiscal year and its version.
Programa ProgramaPropio();

// Reads the folder's listing and hashes every file it names, never through a link, and checks
// them. Of a kept version (Cualquiera), what a writer killed while filling its folder left there
// is no file to put back, even when listed.
Verificacion LeerPaquete(const QString& carpeta, const Programa& propio, Sentido sentido);

// Each step of an installation, named ("marca preparando", "conservado Ruk2016", "listado",
// "preparado Ruk2016", "respaldado Ruk2016", "comprobado Ruk2016", "colocado Ruk2016", and
// "escrito X" before each file written whole takes its name), for whoever follows it.
using Observador = Instalacion::Observador;

// Installs a checked package in the program directory (ending in "/"). A mark beside the program
// files names first what the installation will do, with each new file's SHA-256. Every file is
// then copied whole from its package beside its target, a block at a time, and kept only when the
// bytes copied still have the SHA-256 checked; only when all are written, and the files they
// replace kept under a second name, does the mark say so and are they renamed into place, one by
// one, each checked again first. Wherever the work stops, the next installation or the next start
// of either program finishes it or puts the old files back (Instalacion::Recuperar): an
// installation left half-way of this very package is finished. The program directory is held from
// that recovery to the end; when another program holds it past a short wait, nothing is installed
// and the answer is Instalacion::kOcupado. With conservar, the files about to be replaced are
// first kept in that version's folder (anterior-1.04/, with a listing of its own) so that it can
// be put back; a file kept there already is not replaced. Answers why nothing was installed, or an
// empty text once every file is in place.
QString Instalar(const QString& programa, const Verificacion& paquete,
                 const std::optional<Programa>& conservar, const Observador& observador = {});

// The latest earlier version kept whole in the program directory (every file its listing names
// there, reached through no link, with its bytes), with the folder holding it.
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
