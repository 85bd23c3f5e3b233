#pragma once

class QCoreApplication;

// Qt's own texts (the file, directory and printer dialogs) in Spanish, whatever the machine's
// language.
void CargarTraduccionesQt(QCoreApplication& aplicacion);
