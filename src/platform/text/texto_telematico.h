#pragma once

#include <QString>

// A text as the agency's record designs want it: capitals without accents (Ñ and Ç kept), "º"
// and "ª" dropped, any other character outside plain ASCII as a blank, cut or filled with blanks
// to the field's length. The one cleaning of every telematic text field.
QString TextoTelematico(const QString& valor, int longitud);
