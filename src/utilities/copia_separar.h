#pragma once

#include "utilities/medios_copia.h"

#include <QString>

// The backup of the data directory's databases to a folder or a removable medium. Each database
// is copied consistent through the database layer into a private work folder and checked there,
// then cut into pieces; one that is in use or damaged is left out and named in the closing
// message. The pieces and the control file go to the destination together, each file whole or
// not at all, the control file last, so that a copy that fails leaves the one that was there as
// it was. A removable medium without room for them all takes them diskette by diskette, one piece
// on each and the control file on the first. Messages through the dialog service. Answers whether
// a copy was made.
bool OpSeparar(const QString& origen, const QString& destino, const AvisosCopia& avisos = {});

// The question before a database this start seeded replaces the copy already in the folder.
QString AvisoBaseNueva(const QString& fichero, const QString& carpeta);

// The refusal of a drive a backup may not go to (quien "Destino") or come from ("origen").
QString AvisoUnidadAjena(const QString& quien);

// "&Inicio" before a destination was chosen.
inline const QString kAvisoSinDestino =
    QStringLiteral("Elija antes la carpeta de destino de la copia con el botón de la carpeta "
                   "(Buscar Destino).");
