#pragma once

#include <QString>

// The agency's text of a field of a telematic file: capitals, vowels without accents or
// diaeresis, Ñ and Ç kept (the files are Latin-1), "º" and "ª" dropped, any other character
// outside plain ASCII a blank; blank-filled and cut to the length. Every writer cleans its texts
// here, the form's fields and the records built by the imports alike.
QString TextoTelematico(const QString& valor, int longitud);
