#pragma once

#include "taxpayers/ventana_persona.h"

// "Perceptores 190": the payees of the withholdings of the annual summary, with their family
// data; Enter in the spouse's NIF completes its letter.
class Perceptores : public VentanaPersona {
public:
    explicit Perceptores(const QString& codigo, QWidget* padre = nullptr);

protected:
    void consultar(int /*indice*/) override {}
};
