#pragma once

#include "maintenance/lista_consulta.h"

// The street types (TIPOVIA.TAB). With Tag "D" the chosen abbreviation goes into the client and
// supplier window's street-type field.
class TipoDeVia : public ListaConsulta {
    Q_OBJECT
public:
    explicit TipoDeVia(QWidget* parent = nullptr);

    void CargarSiglas();

protected:
    RespuestaLista responder(const QString& linea) override;
};
