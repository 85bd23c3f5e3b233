#pragma once

#include "maintenance/dialogo_codigos.h"

// The partner chooser of the income-tax instalment forms: the company (a taxpayer), the partner
// when the company is a civil partnership with partners, and the quarter. The opener sets its Tag
// (PonerTag) to the quarter mode, as for the code chooser. Accepting writes into the opener's
// Parametros property "S" (a partner) or "E", the quarter, the company code filled with blanks to
// 9 characters and the partner field's text, joined by ",", so that the partner's NIF always
// begins at the fifteenth character; then it records the code as the last one used and closes.
//
// Cmp(0) the company, Cmp(1) the partner's NIF, Cmp(2) the quarter, with their captions. ImBrw
// stands beside the code or the partner field, whichever has the focus; its Tag says which.
class SelecSocio : public DialogoCodigos {
    Q_OBJECT
public:
    explicit SelecSocio(QWidget* llamador = nullptr);

    // Checks the company typed and prepares the partner field. The key becomes 0 when the company
    // does not exist, so that the Enter goes no further.
    void ComprobarEmpresa(int& tecla);
    bool Validaciones();

protected:
    void aceptar() override;
    void activar() override;
    void intro(int indice, int& tecla, Qt::KeyboardModifiers estado) override;
    void lista(int indice) override;
    void entrar(int indice) override;

private:
    void habilitarSocio(bool habilitado);
    bool trimestreFijo() const;

    QWidget* llamador_;
};
