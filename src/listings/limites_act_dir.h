#pragma once

#include "maintenance/dialogo_campos.h"

class QToolButton;

// "Límites Listado" of the activity summaries: one taxpayer and one of its direct-estimation
// activities, as fields of the record engine. Enter on the code looks the taxpayer up and opens
// its activities' browse; "&Aceptar" leaves the answer (limites_actividad.h) in ValorBrw; "&Salir"
// and Esc leave ValorBrw as it was.
class LimitesActDir : public DialogoCampos {
public:
    explicit LimitesActDir(QWidget* padre = nullptr);

    QToolButton* ImBrw() const { return imBrw_; }
    // The Tag of the activity field: the chosen activity's counter.
    const QString& tagActividad() const { return tagActividad_; }

    // "&Aceptar": true when the limits passed and the answer is in ValorBrw.
    bool aceptar() override;

protected:
    void activar() override;
    bool intro(int indice) override;
    void buscar(int indice) override;
    bool admiteTecla(int indice, const QString& texto) const override;

private:
    void confirmarCodigo();
    // The activities' browse; false when the taxpayer has none to offer.
    bool buscarActividad(const QString& codigo);

    QToolButton* imBrw_ = nullptr;
    QString tagActividad_;
    // The code whose activity was chosen.
    QString codigoActividad_;
    QString regimen_; // the chosen activity's VAT regime
};

// Shows LimitesActDir: the answer, empty when it was left. ValorBrw is emptied first, and again
// afterwards.
QStringList PedirLimitesActDir();
