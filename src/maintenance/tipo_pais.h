#pragma once

#include "maintenance/lista_consulta.h"

// The countries (PAISES.TXT). The chosen two-letter code goes into the taxpayer window (Tag "D"),
// into ResultadoTabla (Tag "184", the opener empties it first) or into the client and supplier
// window (any other Tag).
class TipoPAIS : public ListaConsulta {
    Q_OBJECT
public:
    explicit TipoPAIS(QWidget* parent = nullptr);

    void CargarPaises();

protected:
    RespuestaLista responder(const QString& linea) override;
};
