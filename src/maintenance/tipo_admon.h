#pragma once

#include "maintenance/lista_consulta.h"

// The tax administrations (ADMON.TAB, or ADMON_IGIC.TAB when the Tag is "I"), loaded when the
// window comes up. The chosen code, name and province go into the taxpayer window (Tag "D") or
// the partners window (Tag "S"); with Tag "I" only the code, into the taxpayer's IGIC field.
class TipoADMON : public ListaConsulta {
    Q_OBJECT
public:
    explicit TipoADMON(QWidget* parent = nullptr);

    void CargarAdministraciones();

protected:
    void alActivar() override;
    RespuestaLista responder(const QString& linea) override;

private:
    QMap<int, QString> provincias_;
};
