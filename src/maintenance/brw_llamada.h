#pragma once

#include <QString>

// The browse grid of the standard browses, by name: which rows, caption and columns, and which
// key of the chosen row is answered.

struct PeticionBrw {
    QString nombre; // the browse name ("CliPro", "EntradaDatos", "LegalIVA" ...)
    // The taxpayer whose rows are browsed; for the taxpayer browses, the code to open on.
    QString codigo;
    QString tipoActividad; // the activity type the legal module browse opens on
    QString moneda;        // accepted, used by no browse
    QString epigrafe;      // the epigraph the legal browses open on
    // A legal epigraph browse answers the whole key "register|type|epigraph".
    bool claveCompleta = false;
};

// Shows the browse and answers the chosen row's key; empty when nothing was chosen, when the
// browse has no rows or no definition, or on an error.
QString BrwLlamada(const PeticionBrw& peticion);

// What every window calls: the browse of Servicios().brwLlamada when one is set (tests answer
// there), else BrwLlamada.
QString LlamarBrw(const PeticionBrw& peticion);
