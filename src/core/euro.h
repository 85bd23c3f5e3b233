#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;

// The converter between pesetas and euros at 166,386 pesetas to the euro. The chosen side is
// typed and the other follows at every change; a table of the coins and notes stands beside it.
class Euro : public QDialog {
    Q_OBJECT
public:
    explicit Euro(QWidget* parent = nullptr);

    // 0 "Pesetas", 1 "Euros".
    QRadioButton* Op(int indice) const { return op_[indice]; }
    // 0 the pesetas, 1 the euros.
    QLineEdit* Cmp(int indice) const { return cmp_[indice]; }
    // The reference table, one label per note or coin, in the order shown.
    QList<QLabel*> Referencias() const { return referencias_; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void elegir(int indice);
    void convertir(int desde);

    QRadioButton* op_[2];
    QLineEdit* cmp_[2];
    QList<QLabel*> referencias_;
    bool activada_ = false;
};
