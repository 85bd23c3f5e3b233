#pragma once

#include "maintenance/dialogo_campos.h"

class QGridLayout;
class QToolButton;

// What the limits dialogs of the master-data listings (LimitesCod, LimitesCliPro) share: data
// fields of the record engine declared one by one in a grid, with the program's field keyboard;
// the lookup image " Ctrl+L  Lista de Códigos ", which chooses a taxpayer for the field it stands
// by; the buttons CmOp(1) "&Aceptar" and CmOp(0)
// "&Salir". They keep no record of their own.
class VentanaLimitesMaestros : public DialogoCampos {
public:
    QToolButton* ImBrw() const { return imBrw_; }

protected:
    VentanaLimitesMaestros(const QString& nombre, QWidget* padre);

    // Field indice, a text of the format code ("A09  "), captioned in the grid's row fila; with
    // the program's field keyboard unless it is only shown.
    QLineEdit* crearCampo(int indice, const QString& columna, const QString& formato,
                          const QString& rotulo, int fila, bool soloMostrado = false);
    QGridLayout* rejilla() const { return rejilla_; }

    int campoImagen_ = 0; // the field the lookup image stands by and fills

private:
    QToolButton* imBrw_ = nullptr;
    QGridLayout* rejilla_ = nullptr;
};
