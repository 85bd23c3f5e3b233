#pragma once

#include "forms/output/escritor_telematico.h"

// The text of the model 390 file from the loaded form, without writing it: the frame of the year
// ("0A") around page 01 and page 06 always, pages 02 to 05, 07 and 08 when a field marked them,
// and form page 6 as a complementary page 05 ("C") when it holds the epigraph of activity 3 or 4.
// A field the agency's design has no room for (a seventh activity, a surcharge at a rate not in
// force) or data on form page 6 without an epigraph is named in errores.
struct Texto390 {
    QString texto;
    QStringList errores;
    QString ana; // positions 23 to 25 of the first page, upper-cased, for the agency's post
};
Texto390 Construir390(const PeticionTelematica& peticion, EntornoTelematico& entorno,
                      const DisenoTelematico& diseno);

// The notice of a missing layout of model 390.
void AvisarFaltaDiseno390();
