#pragma once

#include "entries/libro_movimientos.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

// The value list of a field of the model-340 details: labels and codes alternating, joined by
// "|"; empty for a field without list.
QString AsignaLista340(int campo);

// "Datos adicionales del modelo 340": edits the 18 model-340 values of the entry shown. Accepting
// checks the use date, hands every value back and marks the entry changed; leaving hands back
// nothing.
class MovimientosMod340 : public QDialog {
public:
    MovimientosMod340(Datos340& datos, std::function<void()> marcarCambio, QWidget* padre = nullptr);

    // Fields 0 to 17; the list fields 1, 10 and 11 are drop lists.
    QLineEdit* Cmp(int indice) const { return textos_.at(indice); }
    QComboBox* Lista(int indice) const;
    QPushButton* CmOp(int indice) const { return indice == 1 ? aceptar_ : salir_; }

    void aceptar();

private:
    Datos340& datos_;
    std::function<void()> marcarCambio_;
    std::array<QLineEdit*, 18> textos_{};
    QComboBox* clave_ = nullptr;
    QComboBox* tipo_ = nullptr;
    QComboBox* declarado_ = nullptr;
    QPushButton* aceptar_ = nullptr;
    QPushButton* salir_ = nullptr;
};
