#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QToolButton;

// Asks for one taxpayer code, for the taxpayer window to go to. Accepting a code that exists makes
// it the current taxpayer and writes it, as typed, into the Tag of the destination the opener
// gave (the taxpayer window's first image); cancelling writes nothing.
class SelecUnCodigo : public QDialog {
    Q_OBJECT
public:
    explicit SelecUnCodigo(QObject* destino = nullptr, QWidget* padre = nullptr);

    QLineEdit* Cmp(int /*indice*/ = 0) const { return cmp_; }
    QLabel* Lb(int /*indice*/ = 0) const { return lb_; }
    QToolButton* ImBrw() const { return imBrw_; }
    // CmOp(1) "&Aceptar", CmOp(0) "&Cancelar".
    QPushButton* CmOp(int indice) const { return cmOp_[indice]; }

    QString respuesta() const { return respuesta_; }
    bool Validaciones();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void aceptar();

    QObject* destino_;
    QLineEdit* cmp_;
    QLabel* lb_;
    QToolButton* imBrw_;
    QPushButton* cmOp_[2];
    QString respuesta_;
    bool activada_ = false;
};
