#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QToolButton;

// The window both programs change the program and data directories with: a box for each (the
// program directory first on the window), a chooser and a viewer beside each, "&Aceptar" and
// "&Salir". What is read, checked and recorded is each program's own.
class DialogoDirectorios : public QDialog {
    Q_OBJECT
public:
    // Cmp(1) the program directory, Cmp(0) the data directory.
    QLineEdit* Cmp(int indice) const { return cmp_[indice]; }
    QPushButton* CmAceptar() const { return cmAceptar_; }
    QPushButton* CmSalir() const { return cmSalir_; }

protected:
    // The object names of each box's chooser and viewer buttons, by the box's index.
    struct NombresBotones {
        QString elegir[2];
        QString ver[2];
    };
    DialogoDirectorios(const NombresBotones& nombres, QWidget* parent);

    QToolButton* botonElegir(int indice) const { return elegir_[indice]; }
    QToolButton* botonVer(int indice) const { return ver_[indice]; }

    // "&Aceptar": checks and records the boxes, and closes the window when they pass.
    virtual void aceptar() = 0;
    // The chooser of a box: the program directory's lists the programs (*.EXE) and starts, when
    // the box is empty, at inicioProgramas; the data directory's starts at the root. The box
    // takes the directory chosen and the focus.
    void elegir(int indice, const QString& inicioProgramas);
    // A box selects its text as it gets the focus.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLineEdit* cmp_[2];
    QToolButton* elegir_[2];
    QToolButton* ver_[2];
    QPushButton* cmAceptar_;
    QPushButton* cmSalir_;
};
