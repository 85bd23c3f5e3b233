#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The code chooser of the official forms: a taxpayer code and a period. The opener sets, before
// showing it, its Tag (PonerTag) to the period mode ("A" an annual form: no period is asked and
// "A" is answered; "4" the period 4, shown and fixed; anything else the period proposed) and its
// Parametros property to the model code ("110" for model 111, "184" from the model 184 window).
// Accepting writes "E,<period>,<code as typed>" into the opener's Parametros property, records
// the code as the last one used and closes; leaving writes nothing.
class SelecCodigo : public QDialog {
    Q_OBJECT
public:
    explicit SelecCodigo(QWidget* llamador = nullptr);

    // Cmp(0) the code, Cmp(1) the period; Lb(0) and Lb(1) their captions (for model 349 the form
    // window may change the period's caption and width).
    QLineEdit* Cmp(int indice) const { return cmp_[indice]; }
    QLabel* Lb(int indice) const { return lb_[indice]; }
    QToolButton* ImBrw() const { return imBrw_; }
    // CmOp(1) "&Aceptar", CmOp(0) "&Salir".
    QPushButton* CmOp(int indice) const { return cmOp_[indice]; }

    // The answer given, empty while none was.
    QString respuesta() const { return respuesta_; }

    // Checks the code and the period; a found code becomes the current taxpayer. Shows the faults
    // and answers false when there are any.
    bool Validaciones();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void aceptar();
    bool periodoFijo() const;

    QWidget* llamador_;
    QLineEdit* cmp_[2];
    QLabel* lb_[2];
    QToolButton* imBrw_;
    QPushButton* cmOp_[2];
    QString respuesta_;
    bool activada_ = false;
};
