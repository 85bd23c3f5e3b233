#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

// What kind of drive holds a path, in the answers the program has always branched on: backups to
// a removable drive, data on a network drive.
namespace Unidades {

inline constexpr int Extraible = 2;
inline constexpr int Fija = 3;
inline constexpr int Red = 4;
inline constexpr int Otra = -1; // CD or DVD, RAM disk, a system file system, or no such path

// One line of the mount table: the device, where it is mounted and its file-system type.
struct Montaje {
    QString dispositivo;
    QString punto;
    QString tipo;
};

// The lines of a mount table in the format of /proc/self/mounts, with its octal escapes ("\040"
// for a blank) undone. Lines that are not mounts are skipped.
QList<Montaje> LeerTablaMontajes(QStringView texto);

// The mount that holds an absolute path: the one with the longest mount point that is the path or
// one of its parents; of two at the same point the later one, which hides the earlier. Nothing when
// no mount holds it.
std::optional<Montaje> MontajeDeRuta(const QList<Montaje>& montajes, QStringView ruta);

// The kind of drive of a path, decided from a mount table's text alone; extraible tells whether
// the device of a mount is a removable one.
int TipoSegunMontajes(QStringView tablaMontajes, QStringView ruta,
                      const std::function<bool(const Montaje&)>& extraible);

// The kind of drive of a path on this machine: -1 when the path does not exist. Never fails.
int TipoUnidad(const QString& ruta);

} // namespace Unidades
