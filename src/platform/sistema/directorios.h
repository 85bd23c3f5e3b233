#pragma once

#include <QString>

// The directories the program finds its shared files and scratch files in. Every directory is
// answered ending in "/".
namespace Directorios {

// Where the shared INI file lives (the Windows directory of the original program): the directory
// named by VUB_WINDIR, else $XDG_CONFIG_HOME/vub/ (~/.config/vub/). Created when missing.
QString Windows();
// The system directory: the same directory.
QString Sistema();
// A private directory for scratch and work files, readable by its owner only (mode 0700), created
// when missing: $XDG_RUNTIME_DIR/vub/ when that exists, else a per-user directory under the
// system's temporary directory; when that name belongs to somebody else, a new private directory
// for this run. Empty when none can be made.
QString Temporal();
// The user's documents folder, where the program proposes the files it writes for the user; the
// home folder when the desktop names none or it does not exist.
QString Documentos();

// A file given by bare name (no "/") lies in the Windows directory; any other path is used as is.
QString RutaEnWindows(const QString& fichero);

// The file of that name in a directory (ending in "/"), whatever the case of its letters on disk
// ("Ruk16.Mdb" is RUK16.MDB): the exact name first, else the first name that differs only in case.
// Empty when there is none.
QString BuscarSinMayusculas(const QString& carpeta, const QString& nombre);

} // namespace Directorios
