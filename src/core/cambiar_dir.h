#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

// The change of the program and data directories. On "&Aceptar" both are checked and recorded,
// the databases are closed and ValorBrw holds the new data directory; "&Salir" changes nothing
// and leaves ValorBrw empty.
class CambiarDir : public QDialog {
    Q_OBJECT
public:
    explicit CambiarDir(QWidget* parent = nullptr);

    // Cmp(1) the program directory, Cmp(0) the data directory.
    QLineEdit* Cmp(int indice) const { return cmp_[indice]; }
    // The chooser button beside each field, and the one that shows its contents.
    QToolButton* ImCambiar(int indice) const { return imCambiar_[indice]; }
    QToolButton* ImVer(int indice) const { return imVer_[indice]; }
    QPushButton* CmAceptar() const { return cmAceptar_; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void elegir(int indice);
    void aceptar();

    QLineEdit* cmp_[2];
    QToolButton* imCambiar_[2];
    QToolButton* imVer_[2];
    QPushButton* cmAceptar_;
    bool activada_ = false;
};
