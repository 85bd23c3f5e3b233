#pragma once

#include "core/ventana_mantenimiento.h"

#include <QDialog>
#include <QMap>
#include <array>

class ModulosEmpre;
class QLabel;
class QLineEdit;
class QPushButton;

// "Reg. Act. Empresariales": the year-end regularisation of the objective-estimation activity
// shown in the card. Staff hours become units, the user enters the regularised units and indices,
// the year's net yield is recomputed as the card does it, and "Aceptar" writes the regularised
// values into the card, whose record the user then saves.
class RegulaModulos : public QDialog, public VentanaCampos {
    Q_OBJECT
public:
    RegulaModulos(ModulosEmpre& tarjeta, QWidget* padre = nullptr);

    QLineEdit* Cmp(int indice) const override { return campos_.value(indice); }
    QWidget* formulario() const override { return const_cast<RegulaModulos*>(this); }
    QLabel* LbImp(int indice) const;
    QLabel* LbDes(int indice) const;
    QPushButton* CmOp(int indice) const;

    void CalculaHoras();
    void calculaMod();
    void CmOp_Click(int indice);

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QStringList etiquetas() const;
    void ponerEtiquetas(const QStringList& textos);
    QStringList textos() const;

    ModulosEmpre& tarjeta_;
    QMap<int, QLineEdit*> campos_;
    std::array<QLabel*, 32> lbImp_{};
    std::array<QLabel*, 7> lbDes_{};
    std::array<QPushButton*, 2> cmOp_{};
    bool primeraActivacion_ = true;
    bool cargando_ = false;
    QString epigrafeAvisado_;
};
