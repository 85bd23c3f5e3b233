#pragma once

#include <QString>

class QFileInfo;

// The programs of the family are named as the Windows installation named them ("Ruk2016.EXE",
// "KIV2016.EXE", "VubEdit.exe"). Here a program is the same name without the extension, found in
// its directory whatever the case of its letters ("RUK2016.EXE" is the program "Ruk2016").

// The name without a final ".exe" in any case: "Ruk2016.EXE" gives "Ruk2016".
QString NombrePrograma(const QString& nombre);

// The program of that name in the directory (ending in "/"), or a full path when carpeta is
// empty: its full path as it is on disk, empty when there is none.
QString BuscarPrograma(const QString& carpeta, const QString& nombre);
QString BuscarPrograma(const QString& ruta);

// Whether a file of a directory list matches a file-list pattern as the choosers write it. A
// pattern of programs ("*.EXE") matches the executable files whose name matches it without the
// extension; "*.*" matches every file; any other pattern matches names without regard to case.
bool CoincidePatron(const QFileInfo& fichero, const QString& patron);

// The caption of the main program's main window (with the year after a blank), by which the
// launcher finds a running copy.
inline const QString kTituloVentanaRuk = QStringLiteral("VUB Ruk - Contabilidad y Declaraciones");
