#pragma once

#include "taxpayers/ventana_persona.h"

// "Socios": the partners of a taxpayer that is a civil partnership, with their share.
class Socios : public VentanaPersona {
public:
    explicit Socios(const QString& codigo, QWidget* padre = nullptr);

protected:
    void consultar(int indice) override;
};
