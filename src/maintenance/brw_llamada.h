#pragma once

#include <QString>
#include <QStringList>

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

// The chosen row's answer: the fields the browse answers (CamposRespuestaBrw), in that order, each
// whole and trimmed; none when nothing was chosen. A field is never joined with another, so a "|"
// or a "," in a name stays in it.
struct RespuestaBrw {
    QStringList campos;

    RespuestaBrw() = default;
    RespuestaBrw(const QStringList& valores) : campos(valores) {}
    // A browse that answers one key; an empty key is no answer.
    RespuestaBrw(const QString& clave) {
        if (!clave.isEmpty()) campos.append(clave);
    }

    bool vacia() const { return campos.isEmpty(); }
    QString campo(int i) const { return campos.value(i); }
    QString clave() const { return campo(0); }
};

// Shows the browse and answers the chosen row's fields; none when nothing was chosen, when the
// browse has no rows or no definition, or on an error.
RespuestaBrw BrwLlamada(const PeticionBrw& peticion);

// What every window calls: the browse of Servicios().brwLlamada when one is set (tests answer
// there), else BrwLlamada.
RespuestaBrw LlamarBrw(const PeticionBrw& peticion);
