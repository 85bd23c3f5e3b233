#pragma once

#include <QObject>
#include <memory>

class QLineEdit;
class VentanaMantenimiento;

// Whether a format code is a number's: integers, amounts and rates ("N", "n", "D", "S", "B").
bool EsFormatoNumerico(const QString& formato);

// Selects the whole text of the box each time the focus comes to it, whichever way it came (a
// click, Tab, Enter or the program), so that what is typed replaces it: the click that brings
// the focus does not put the caret in. With soloNumeros, only while the box's format code (its
// Tag) is a number's. Lives as long as the box.
void SeleccionarAlEntrar(QLineEdit* campo, bool soloNumeros = false);

// Gives a text box the keyboard of the program's data fields: Enter and Down move on and Up moves
// back (with no modifier held), Enter never types, and the typed characters go through the
// filter of the field's format code (its Tag, read at each key). On a master-data window it also
// runs EntrarCampo and SalirCampo as the field gets and loses the focus, and the keys of
// TeclasCampoMnt (the value list, F4, Esc). A number field has its text selected as it is
// entered (SeleccionarAlEntrar). Lives as long as the box.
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
