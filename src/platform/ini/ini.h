#pragma once

#include <QString>
#include <QStringList>

// Private-profile INI files, read and written as Windows does (see DocumentoIni). A file given by
// bare name lies in the Windows directory; any other path is used as given. Either is found
// whatever the case of its name on disk, and written back under that name. Reads never fail: a
// missing or unreadable file, section or key reads empty. Writes go through a temporary file in
// the same directory, so a crash never leaves half a file, and answer false when the file could
// not be written.

// The key's value, cut to 249 characters; blanks the cut leaves at the end go.
QString LeerIni(const QString& fichero, const QString& seccion, const QString& clave);
// The same with room for 9999 characters.
QString LeerIniLargo(const QString& fichero, const QString& seccion, const QString& clave);
// Writes the value trimmed, creating the file, the section and the key as needed; an empty value
// leaves "clave=" in the file.
bool GrabarIni(const QString& fichero, const QString& seccion, const QString& clave,
               const QString& valor);

bool BorrarClaveIni(const QString& fichero, const QString& seccion, const QString& clave);
// The section with all its keys.
bool BorrarSeccionIni(const QString& fichero, const QString& seccion);

// The keys of a section and the sections of the file, in file order, as the file spells them.
QStringList ClavesIni(const QString& fichero, const QString& seccion);
QStringList SeccionesIni(const QString& fichero);
