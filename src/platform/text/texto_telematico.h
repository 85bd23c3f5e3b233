#pragma once

#include <QString>

// A text as the agency's record designs want it: capitals without accents (Ñ and Ç kept), "º"
// and "ª" dropped, any other character outside plain ASCII as a blank, cut or filled with blanks
// to the field's length. The one cleaning of every telematic text field.
QString TextoTelematico(const QString& valor, int longitud);

// Whether a Spanish NIF is an entity's (a company, a community, an association...): it begins
// with one of the letters A to H, J, N, P to S, U to W. A DNI, a NIE or a NIF beginning with K, L
// or M is a natural person's.
bool NifDeEntidad(const QString& nif);

// A name as the designs write their "apellidos y nombre, razón social o denominación" fields,
// before it is cut to the field. A natural person's: first surname, second surname and name
// between single blanks, capitals without accents, no comma or other sign ("López Ruiz, Juan"
// gives "LOPEZ RUIZ JUAN"). An entity's keeps its corporate form ("TALLERES PEREZ, S.L."), with
// single blanks. A name of signs only (".", "-", "&") is none: empty for either.
QString NombreTelematico(const QString& nombre, bool entidad = false);
