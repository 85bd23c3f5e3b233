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

// The control letter of a DNI's number (0 or more): the remainder of its division by 23, read in
// the table of the Ministry of the Interior.
QChar LetraDni(qint64 numero);

// A Spanish identifier whose control character is wrong, as a refusal says it after the box:
// "tiene «12345678A», y su carácter de control ha de ser «Z»". A DNI and a NIE (X, Y or Z) end
// with the letter of their number (NIE's with X, Y, Z as 0, 1, 2), a NIF of K, L or M with the
// letter of its seven digits; an entity's NIF with the digit or letter its seven digits give
// (a letter for N, P, Q, R, S and W, a digit for A, B, E and H, either for the rest). Empty when
// it is right, and for a text that is no Spanish identifier (blanks, a foreign number), which is
// not checked here.
QString ControlNifErroneo(const QString& nif);

// A name as the designs write their "apellidos y nombre, razón social o denominación" fields,
// before it is cut to the field. A natural person's: first surname, second surname and name
// between single blanks, capitals without accents, no comma or other sign ("López Ruiz, Juan"
// gives "LOPEZ RUIZ JUAN"). An entity's keeps its corporate form ("TALLERES PEREZ, S.L."), with
// single blanks. A name of signs only (".", "-", "&") is none: empty for either.
QString NombreTelematico(const QString& nombre, bool entidad = false);
