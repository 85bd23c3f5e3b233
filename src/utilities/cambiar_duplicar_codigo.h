#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Gives a taxpayer a new code ("C") or copies it under a new one ("D"), from the open databases.
class CambiarDuplicarCodigo : public QDialog {
    Q_OBJECT
public:
    explicit CambiarDuplicarCodigo(const QString& tag, QWidget* padre = nullptr);

    // Cmp(0) "Código Actual", Cmp(1) "Código Nuevo".
    QLineEdit* Cmp(int indice) const { return cmp_[indice]; }
    // CmOp(1) "&Aceptar", CmOp(0) "&Salir".
    QPushButton* CmOp(int indice) const { return cmOp_[indice]; }
    QToolButton* ImBrw() const { return imBrw_; }
    QLabel* LbMsg() const { return lbMsg_; }

    bool ValidarCodigos();
    bool CambiarDuplicar();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void aceptar();
    void mensaje(const QString& texto);

    bool duplicar_;
    QLineEdit* cmp_[2];
    QPushButton* cmOp_[2];
    QToolButton* imBrw_;
    QLabel* lbMsg_;
    int campoImagen_ = 0;
    bool activada_ = false;
};
