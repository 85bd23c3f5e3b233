#pragma once

#include "maintenance/ventana_fichero.h"
#include "platform/db/recordset.h"

// "Actividades Agrícolas" (folder 2): the taxpayer's agricultural activities under objective
// estimation, with each quarter's 2 %, reductions, withholdings and quota to pay computed from
// its income. The epigraph must be one of the agricultural ones of the legal module table.
class BotonEpigrafe;

class Agrarias : public VentanaFichero {
public:
    explicit Agrarias(const QString& codigo, QWidget* padre = nullptr);

    // Opens the legal table and the taxpayer's rows; false when the window closed at once.
    bool abrir();
    // The lookup image beside the epigraph field.
    QLabel* ImBrw() const;

    // Checks the epigraph against the legal table; found, its description fills field 1.
    bool CambiarEpigrafe(const QString& epigrafe);
    // The card's one computation over what it shows (CifrasAgrarias): every quarter's 2 %,
    // reductions and quota to pay. A figure that changes marks the record changed; a run that
    // cannot complete clears them. Run after every change of a field, after a record is
    // presented and before every save.
    void CalcularCifras();
    void recalcularCifras() override;

    void LbOp_Click(int indice) override;
    void LbMov_Click(int indice) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void campoCambiado(int indice);
    void buscarEpigrafe();
    void tomarEpigrafeActual();

    Recordset legal_;
    BotonEpigrafe* imBrw_ = nullptr;
    QString epigrafeActual_;
    bool epigrafeAceptado_ = true; // the last check found the epigraph
};
