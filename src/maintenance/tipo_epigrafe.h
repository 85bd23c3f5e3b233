#pragma once

#include "maintenance/lista_consulta.h"

// The activity epigraphs, loaded when the window comes up: with Tag "Directa" or "IVA" (the
// opener's name) those of the activity type in Parametros (EPIGRAFE.TAB), with Tag "IGIC" the
// Canary Islands' ones (EPIGRAFE_IGIC.TAB); any other Tag lists nothing. The chosen epigraph and
// description go into the opener's fields 1 and 2; with Tag "184" (the model 184 window, the
// epigraph group in Parametros) the epigraph alone into ResultadoTabla.
class TipoEPIGRAFE : public ListaConsulta {
    Q_OBJECT
public:
    explicit TipoEPIGRAFE(QWidget* parent = nullptr);

    void CargarEpigrafes(const QString& tipoActividad);
    void CargarEpigrafesIGIC();

protected:
    void alActivar() override;
    RespuestaLista responder(const QString& linea) override;
};
