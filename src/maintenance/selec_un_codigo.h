#pragma once

#include "maintenance/dialogo_codigos.h"

class QObject;

// Asks for one taxpayer code, for the taxpayer window to go to. Accepting a code that exists makes
// it the current taxpayer and writes it, as typed, into the Tag of the destination the opener
// gave (the taxpayer window's first image); cancelling writes nothing. CmOp(1) "&Aceptar",
// CmOp(0) "&Cancelar".
class SelecUnCodigo : public DialogoCodigos {
    Q_OBJECT
public:
    explicit SelecUnCodigo(QObject* destino = nullptr, QWidget* padre = nullptr);

    bool Validaciones();

protected:
    void aceptar() override;
    void activar() override;
    void lista(int indice) override;

private:
    QObject* destino_;
};
