#pragma once

#include "entries/libro_movimientos.h"
#include "maintenance/dialogo_campos.h"

#include <functional>

// The value list of a field of the model-340 details: labels and codes alternating, joined by
// "|"; empty for a field without list.
QString AsignaLista340(int campo);

// "Datos adicionales del modelo 340": edits the 18 model-340 values of the entry shown. Its
// fields are data fields with the keyboard of every data field (Enter and Down move on, Up
// back, typed characters filtered by the format, the value list under list fields, re-formatting
// on entering and leaving); Enter on the representative's NIF completes its control letter.
// Accepting checks the use date, hands every value back and marks the entry changed; leaving
// hands back nothing.
class MovimientosMod340 : public DialogoCampos {
public:
    MovimientosMod340(Datos340& datos, std::function<void()> marcarCambio, QWidget* padre = nullptr);

    // Fields 0 to 17; 1, 10 and 11 take their value only from their list.

    bool aceptar() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostrarValores();

    Datos340& datos_;
    std::function<void()> marcarCambio_;
};
