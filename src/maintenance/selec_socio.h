#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The partner chooser of the income-tax instalment forms: the company (a taxpayer), the partner
// when the company is a civil partnership with partners, and the quarter. The opener sets its Tag
// (PonerTag) to the quarter mode, as for the code chooser. Accepting writes into the opener's
// Parametros property "S" (a partner) or "E", the quarter, the company code filled with blanks to
// 9 characters and the partner field's text, joined by ",", so that the partner's NIF always
// begins at the fifteenth character; then it records the code as the last one used and closes.
class SelecSocio : public QDialog {
    Q_OBJECT
public:
    explicit SelecSocio(QWidget* llamador = nullptr);

    // Cmp(0) the company, Cmp(1) the partner's NIF, Cmp(2) the quarter, with their captions.
    QLineEdit* Cmp(int indice) const { return cmp_[indice]; }
    QLabel* Lb(int indice) const { return lb_[indice]; }
    // Beside the code or the partner field, whichever has the focus; its Tag says which.
    QToolButton* ImBrw() const { return imBrw_; }
    QPushButton* CmOp(int indice) const { return cmOp_[indice]; }

    QString respuesta() const { return respuesta_; }

    // Checks the company typed and prepares the partner field. The key becomes 0 when the company
    // does not exist, so that the Enter goes no further.
    void ComprobarEmpresa(int& tecla);
    bool Validaciones();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void aceptar();
    void buscar(int indice);
    void habilitarSocio(bool habilitado);
    bool trimestreFijo() const;

    QWidget* llamador_;
    QLineEdit* cmp_[3];
    QLabel* lb_[3];
    QToolButton* imBrw_;
    QPushButton* cmOp_[2];
    QString respuesta_;
    bool activada_ = false;
};
