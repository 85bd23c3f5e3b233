#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The drives a backup goes to and a restore comes from, as the system sees them. Tests put drives
// of their own in place, as they fix the clock.
struct MediosCopia {
    // Unidades::TipoUnidad: 2 removable, 3 fixed, 4 network, -1 anything else.
    std::function<int(const QString&)> tipo;
    // Whether the file system that holds the path is mounted read-only.
    std::function<bool(const QString&)> soloLectura;
    // The bytes free on the drive that holds the path; -1 when it cannot be told.
    std::function<double(const QString&)> espacioLibre;
};

// The media in use: the system's unless a test installed others.
const MediosCopia& MediosActuales();
// Installs media (not owned); nullptr goes back to the system's.
void InstalarMedios(const MediosCopia* medios);

// A removable or fixed drive of this machine, one a backup may be written to or read from.
bool UnidadPropia(int tipo);

class FicheroEntero;
class QCryptographicHash;

// What the backup and restore windows show while they work, and where a test stops them.
struct AvisosCopia {
    // The text of the progress label ("Copiando GEN16.MDB.001"); empty to clear it.
    std::function<void(const QString&)> progreso;
    // Each step that leaves something on a disk, by name ("pieza", "unida", "guardada",
    // "reemplazada"), once it is done.
    std::function<void(const QString&)> paso;

    void mostrar(const QString& texto) const {
        if (progreso) progreso(texto);
    }
    void hecho(const QString& nombre) const {
        if (paso) paso(nombre);
    }
};

// The databases a backup takes and a restore may bring back, in order: the general database and
// this program's data file.
QStringList BasesCopia();

// How copying a stretch of a file into a new one ended.
enum class FalloTramo { Ninguno, Lectura, Escritura };

// Appends the bytes desde .. desde + tamano of the file origen to destino, a block at a time
// (tamano -1: to the end of the file), adding them to suma when given. A file shorter than the
// stretch is a failed read.
FalloTramo CopiarTramo(const QString& origen, qint64 desde, qint64 tamano, FicheroEntero& destino,
                       QCryptographicHash* suma = nullptr);
// The SHA-256 of the same stretch, hexadecimal; empty when it cannot be read whole.
QByteArray SumaTramo(const QString& origen, qint64 desde, qint64 tamano);

// The usual ends of the two windows' messages.
QString AvisoNoGrabado(const QString& ruta, const QString& motivo);
