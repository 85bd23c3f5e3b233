#pragma once

#include "core/ventana_mantenimiento.h"

#include <QDialog>
#include <array>

class ActividadIva;
class QLabel;
class QPushButton;

// "Regularización de Actividades Agrarias": the year-end regularisation of an agricultural
// activity of the VAT or IGIC card. From the year's income, the card's quota index and the
// supported quota it computes the accrued quota, its 1 % and the derived quota, and on
// "&Aceptar" writes them into the card, which recomputes its fourth quarter.
class RegulaAgr : public QDialog, public VentanaCampos {
public:
    explicit RegulaAgr(ActividadIva& tarjeta, QWidget* padre = nullptr);

    QLineEdit* Cmp(int indice) const override;
    QWidget* formulario() const override { return const_cast<RegulaAgr*>(this); }
    QLabel* LbImp(int indice) const;
    QPushButton* CmOp(int indice) const;

    void Calcula();
    void GrabarRegistro();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    ActividadIva& tarjeta_;
    std::array<QLineEdit*, 2> campos_{};
    std::array<QLabel*, 4> importes_{};
    std::array<QPushButton*, 2> botones_{};
    bool activada_ = false;
};
