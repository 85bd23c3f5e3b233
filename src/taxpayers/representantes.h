#pragma once

#include "taxpayers/ventana_persona.h"

// "Representantes": the taxpayer's representatives before the tax agency.
class Representantes : public VentanaPersona {
public:
    explicit Representantes(const QString& codigo, QWidget* padre = nullptr);

protected:
    void consultar(int indice) override;
};
