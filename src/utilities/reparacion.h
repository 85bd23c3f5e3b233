#pragma once

// The repair and compaction of one database file, as the analysis and the repair window run it:
// the only copy of the data is never written over. The rebuilt file is made in the database's
// own folder and checked, the original is kept in the folder "Seguridad/" of the data directory,
// readable by its owner only, and only then the rebuilt file takes the original's place.

#include "platform/db/espacio_trabajo.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace Reparacion {

// The free space the work needs: twice the file and 1,000,000 bytes, the rebuilt file and a copy.
bool EspacioSuficiente(qint64 tamanoFichero, double bytesLibres);
// Whether the file system that holds the file has that space; the user is told when the free
// space cannot be read (EspacioLibreEnDisco).
bool HayEspacioParaReparar(const QString& ruta);
// The file system's mount point that holds the path, as the messages name the drive.
QString UnidadDe(const QString& ruta);
QString AvisoSinEspacio(const QString& unidad);

// The folder where originals are kept: "Seguridad/" of the data directory.
QString CarpetaSeguridad(const QString& carpetaDatos);
// The name the original of ruta is kept under: the file's name and the moment, yyyymmddhhmmss.
// A name already taken (two repairs in one second) gets "-2", "-3" ...
QString RutaOriginal(const QString& carpetaDatos, const QString& ruta, const QDateTime& momento);

struct ResultadoReparacion {
    InformeReparacion informe;
    QString original; // where the original was kept
};

// Repairs and compacts the database in its place (the caller checked the free space). Raises the
// engine's error: 3343 when nothing can be saved, 3045 when the file is in use.
ResultadoReparacion RepararCompactar(const QString& ruta, const QString& conectar,
                                     const QString& carpetaDatos,
                                     const std::function<void()>& avance = {});

// What the user is told of the tables that lost rows: one line each; none when nothing was lost.
QStringList LineasPerdidas(const InformeReparacion& informe);

// The weekly copy the start-up makes of a database ("Seguridad/" + its name + ".Vub"), found
// without regard to case; empty when there is none.
QString CopiaSemanal(const QString& carpetaDatos, const QString& ruta);
// What the user is told when nothing could be saved: the weekly copy named, with its date, or
// that there is none.
QString AvisoNadaSalvado(const QString& ruta, const QString& copiaSemanal, const QDateTime& fecha);

} // namespace Reparacion
