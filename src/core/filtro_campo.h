#pragma once

#include <QObject>
#include <memory>

class QLineEdit;
class VentanaMantenimiento;

// Gives a text box the keyboard of the program's data fields: Enter and Down move on and Up moves
// back (with no modifier held), Enter never types, and the typed characters go through the
// filter of the field's format code (its Tag, read at each key). On a master-data window it also
// runs EntrarCampo and SalirCampo as the field gets and loses the focus, and the keys of
// TeclasCampoMnt (the value list, F4, Esc). Lives as long as the box.
class FiltroCampo : public QObject {
    Q_OBJECT
public:
    static FiltroCampo* Instalar(QLineEdit* campo);
    static FiltroCampo* Instalar(QLineEdit* campo, VentanaMantenimiento& ventana, int indice);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    FiltroCampo(QLineEdit* campo, VentanaMantenimiento* ventana, int indice);
    bool tecla(class QKeyEvent* evento);
    bool deVentana() const { return ventana_ && *vive_; }

    QLineEdit* campo_;
    VentanaMantenimiento* ventana_;
    std::shared_ptr<const bool> vive_;
    int indice_;
    bool dentro_ = false; // entered and not yet left
};
