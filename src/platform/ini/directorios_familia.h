#pragma once

#include <QString>

// The program and data directories that the family's programs share through [General]
// PathAplicacion and PathDatos of the shared INI file. Paths are kept as they were typed or
// found: never upper-cased.

inline const QString kFicheroIniFamilia = QStringLiteral("VUB.INI");

// The text with a final "/" (an empty text stays empty).
QString ConBarraFinal(QString ruta);

// The data directory proposed when none is recorded: "Ruk2016/Datos/" in the user's documents
// folder (the home folder when the desktop names none), the same one whichever program of the
// family runs first. Never in a program directory, which a new installation may replace.
QString CarpetaDatosPorDefecto();

struct DirectoriosFamilia {
    QString programa; // [General] PathAplicacion, as recorded
    QString datos;    // [General] PathDatos, as recorded
};

DirectoriosFamilia LeerDirectoriosFamilia();

// The first run of the family on this account: when both keys are empty, the program directory
// becomes carpetaPrograma and the data directory the proposed one, and both are recorded. Answers
// the directories recorded afterwards, and whether these defaults were written.
struct DirectoriosIniciales {
    DirectoriosFamilia directorios;
    bool escritos = false;
};
DirectoriosIniciales DirectoriosPrimeraVez(const QString& carpetaPrograma);

// The key of [General], or porDefecto recorded at once in it when the key is empty.
QString LeerDirectorioOPorDefecto(const QString& clave, const QString& porDefecto);
