#pragma once

#include "maintenance/lista_consulta.h"

// The provinces (PROVINCIAS.TAB). Answers "number;name;" in ResultadoTabla, which it empties when
// it is created.
class TipoPROV : public ListaConsulta {
    Q_OBJECT
public:
    explicit TipoPROV(QWidget* parent = nullptr);

    void CargarProv();

protected:
    RespuestaLista responder(const QString& linea) override;
};
