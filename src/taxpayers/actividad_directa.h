#pragma once

#include "maintenance/ventana_fichero.h"

#include <QStringList>

class QLabel;

// "Actividades en Estimación Directa": the taxpayer's direct-estimation activities, each with
// the quarterly instalments computed from what the card shows after every change, when a record
// is shown and before every save (CifrasDirecta); the computed boxes are read-only. A business or professional
// activity fills the business group of fields, an agricultural one the agricultural group; the
// other group stays disabled at 0,00. Field 1 looks up the epigraph (its button, or Ctrl+L).
class Directa : public VentanaFichero {
public:
    explicit Directa(const QString& codigo, QWidget* padre = nullptr);

    // As VentanaFichero::abrir, with the field groups arranged for the record shown.
    bool abrir();

    void LbOp_Click(int indice) override;
    void LbMov_Click(int indice) override;
    void trasCrearPrimerRegistro() override;
    // A simplified card whose coefficient of expenses hard to justify is not the 5 % of art.
    // 30.2.ª of the Reglamento del IRPF is saved as typed, and the coefficient named.
    bool antesDeGrabar(Recordset& rs, const PasoGrabacion& paso) override;

    // Enables the group of fields that fits the activity type of field 0, and disables and
    // clears the other.
    void TratarCampos();

    // Shows the card's figures for what it shows, marking the record changed when one differs.
    void CalcularCifras();
    void recalcularCifras() override;

    // The epigraph lookup button beside field 1 and its click.
    QLabel* ImBrw() const { return imBrw_; }
    void ImBrw_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cambioCampo(int indice);
    void activarGrupo(int desde, int hasta, bool activar);
    // The activity is in the normal method of direct estimation.
    bool Normal() const;

    QLabel* imBrw_ = nullptr;
};
