#pragma once

#include <QString>

// Who may read what the program makes. Data folders, backups, scratch files and every file with
// taxpayer data are their owner's only (folders 0700, files 0600); the files of the program's
// installation (templates, page pictures, layouts) hold none and every account reads them
// (0755, 0644).
enum class Permisos { Privado, Instalacion };

// Creates every missing directory of an absolute path ending in "/" (a last part not followed by
// "/" is not created), level by level, and leaves the process in the deepest one. Levels that
// exist count as made and keep their mode; new ones get the mode of permisos. False after telling
// the user when a level cannot be made or entered.
bool CrearDirectorio(const QString& ruta, Permisos permisos = Permisos::Privado);
