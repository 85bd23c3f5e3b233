#pragma once

#include <QList>
#include <QString>
#include <optional>

// The end of the program: closing everything and handing over to another program.

// A program to start once this one has ended: the title of its window (to bring it to the front
// when it already runs) and its file.
struct ProgramaSiguiente {
    QString titulo;
    QString programa;
};

// The file of a family program by its code ("KIV"): the program directory's code and year.
QString ProgramaFamilia(const QString& codigo);

// Records an update to be made: [Actualizaciones] EjecutarEXE names this program, to be started
// again once the update program has run.
void RegistrarActualizacion();

// Closes the databases, saves the favourites and deletes the scratch database; then starts the
// program chosen to follow, and the update program when one is pending and the update utility has
// verified it (otherwise the pending update is forgotten). Nothing here stops the exit.
void DescargarPrograma(const std::optional<ProgramaSiguiente>& siguiente,
                       const std::optional<QString>& actualizacion);

// This program's versions of earlier years in the program directory, from last year back to
// 2001, at most five: the caption of their menu item (also their window's title) and their file.
QList<ProgramaSiguiente> ExesAnteriores(int anyoActual);
