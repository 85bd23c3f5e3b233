#pragma once

#include "maintenance/dialogo_codigos.h"

// The code chooser of the official forms: a taxpayer code and a period. The opener sets, before
// showing it, its Tag (PonerTag) to the period mode ("A" an annual form: no period is asked and
// "A" is answered; "4" the period 4, shown and fixed; anything else the period proposed) and its
// Parametros property to the model code ("110" for model 111, "184" from the model 184 window).
// Accepting writes "E,<period>,<code as typed>" into the opener's Parametros property, records
// the code as the last one used and closes; leaving writes nothing.
//
// Cmp(0) the code, Cmp(1) the period; Lb(0) and Lb(1) their captions (for model 349 the form
// window may change the period's caption and width). CmOp(1) "&Aceptar", CmOp(0) "&Salir".
class SelecCodigo : public DialogoCodigos {
    Q_OBJECT
public:
    explicit SelecCodigo(QWidget* llamador = nullptr);

    // Checks the code and the period; a found code becomes the current taxpayer. Shows the faults
    // and answers false when there are any.
    bool Validaciones();

protected:
    void aceptar() override;
    void activar() override;
    void intro(int indice, int& tecla, Qt::KeyboardModifiers estado) override;
    void lista(int indice) override;
    void entrar(int indice) override;
    void salir(int indice, Qt::FocusReason razon) override;

private:
    bool periodoFijo() const;

    QWidget* llamador_;
};
