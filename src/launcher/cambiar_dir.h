#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace Vub {

// The change of the family's program and data directories, as the launcher keeps them: straight
// in [General] PathAplicacion and PathDatos of the shared INI file. Missing keys get their
// defaults, written as soon as the dialog opens.
class CambiarDir : public QDialog {
    Q_OBJECT
public:
    explicit CambiarDir(QWidget* parent = nullptr);

    // Cmp(1) the program directory, Cmp(0) the data directory.
    QLineEdit* Cmp(int indice) const { return cmp_[indice]; }
    // Image1 and Image2: the choosers of the data and the program directory.
    QToolButton* Image1() const { return image_[0]; }
    QToolButton* Image2() const { return image_[1]; }
    // The button that opens the directory of each box.
    QToolButton* Img(int indice) const { return img_[indice]; }
    QPushButton* CmAceptar() const { return cmAceptar_; }
    QPushButton* CmSalir() const { return cmSalir_; }

    // Checks both boxes and records them; false, with the focus on the box to correct, otherwise.
    bool ValidarDirectorios();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void elegir(int indice);

    QLineEdit* cmp_[2];
    QToolButton* image_[2];
    QToolButton* img_[2];
    QPushButton* cmAceptar_;
    QPushButton* cmSalir_;
    bool activada_ = false;
};

} // namespace Vub
