#pragma once

#include "maintenance/lista_consulta.h"

// The municipalities by postal code (MUNICIPIOS.TAB, or MUNICIPIOS_IGIC.TAB when the Tag is
// "IGIC"), in the file's order. Answers "postal code;municipality;province;" in ResultadoTabla,
// which it empties when it is created; the opener copies it with AsignarResultadoTabla. Its
// Parametros is put into the search box when the window comes up.
class TipoMUNI : public ListaConsulta {
    Q_OBJECT
public:
    explicit TipoMUNI(QWidget* parent = nullptr);

    // The municipalities of the Canary Islands when canarias, else of the whole country, and the
    // provinces' names.
    void CargarValores(bool canarias);

protected:
    void alActivar() override;
    QString busquedaInicial() const override;
    RespuestaLista responder(const QString& linea) override;

private:
    QStringList provincias_;
};
