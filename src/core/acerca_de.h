#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Acerca de ...": the program's title, fiscal year and version; it can print its own image.
class AcercaDe : public QDialog {
    Q_OBJECT
public:
    explicit AcercaDe(QWidget* parent = nullptr);

    QLabel* Lb(int indice) const { return indice == 0 ? lb0_ : nullptr; }
    QPushButton* CmImprimir() const { return cmImprimir_; }
    QPushButton* CmAceptar() const { return cmAceptar_; }

    // Prints the window's image on the printer the user chooses.
    void Imprimir();

    // The version line: "Ejercicio 2016, versión 1.04".
    static QString TextoVersion();

public Q_SLOTS:
    void done(int resultado) override;

private:
    QLabel* lb0_;
    QPushButton* cmImprimir_;
    QPushButton* cmAceptar_;
};
