#pragma once

#include <QDialog>
#include <array>

class ModulosEmpre;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Datos previos ...": the previous data of the activity shown in the card (start year, staff,
// premises, vehicles, municipality, rafts), from which the correction indices are proposed and
// written straight into the card, which then recomputes its yield.
class ModulosEmpreIndices : public QDialog {
    Q_OBJECT
public:
    ModulosEmpreIndices(ModulosEmpre& tarjeta, QWidget* padre = nullptr);

    QLineEdit* Cmp(int indice) const;
    QCheckBox* ChOp(int indice) const;
    QButtonGroup* OpNumV() const { return opNumV_; }
    QButtonGroup* OpNumH() const { return opNumH_; }
    QButtonGroup* OpNumB() const { return opNumB_; }
    QPushButton* CmOp(int indice) const;

    void AsignarValores();
    void GuardarValores();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void calcularIndices();

    ModulosEmpre& tarjeta_;
    std::array<QLineEdit*, 2> cmp_{};
    std::array<QCheckBox*, 3> chOp_{};
    std::array<QPushButton*, 2> cmOp_{};
    QButtonGroup* opNumV_ = nullptr;
    QButtonGroup* opNumH_ = nullptr;
    QButtonGroup* opNumB_ = nullptr;
};
