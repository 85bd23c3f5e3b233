#pragma once

#include "taxpayers/ventana_persona.h"

// "Clientes y Proveedores": the taxpayer's clients and suppliers, with the amounts of the
// operations with third parties, the rented premises and the quarterly breakdown of five amounts
// (the lookup button of fields 15, 16, 19, 41 and 42 opens it).
class CliPro : public VentanaPersona {
public:
    explicit CliPro(const QString& codigo, QWidget* padre = nullptr);

protected:
    void consultar(int indice) override;
};
