#pragma once

#include <QString>

// Opens a web address or a document with the desktop; an empty text does nothing. When the
// desktop cannot open it, the user is told which address failed.
void AbrirPaginaWeb(const QString& direccion);
