#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// The card window "Listado de la Ficha": which sections of the taxpayer card are printed, with or
// without the cover page. Its Tag is the taxpayer code and its Parametros the name line
// ("surname surname, name"). Boxes 9 (non-resident data, printed whenever it has rows) and 12
// (payees, with no section) are hidden.
class Ficha : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCajas = 13;

    Ficha(const QString& codigo, const QString& nombre, QWidget* padre = nullptr);

    QCheckBox* ChOp(int indice) const;
    QCheckBox* OpPortada() const { return portada_; }
    QPushButton* CmOp(int indice) const;
    QLabel* LbCod() const { return lbCod_; }

    // Prints the ticked sections, after the printer dialog, as one job.
    void OpImprimir();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QString codigo() const;
    QString nombre() const;

    std::array<QCheckBox*, kCajas> chOp_{};
    QCheckBox* portada_ = nullptr;
    std::array<QPushButton*, 2> cmOp_{};
    QLabel* lbCod_ = nullptr;
    QFrame* shCod_ = nullptr;
};
