#pragma once

#include "listings/ventana_limites_maestros.h"

// "Seleccionar Contribuyentes ...": a range of taxpayer codes, "Desde" (Cmp(0), empty at first)
// and "Hasta" (Cmp(1), "ZZZZZZZZZ" at first). Its answer in ValorBrw is the two codes padded to 9
// characters and joined by ",", in the order typed; "&Salir" and Esc leave it empty.
class LimitesCod : public VentanaLimitesMaestros {
public:
    explicit LimitesCod(QWidget* padre = nullptr);

    bool aceptar() override;
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void activar() override;
    void entrar(int indice) override;
};

// Shows LimitesCod: the answer, empty when left. ValorBrw is emptied after.
QString PedirLimitesCod();
