#pragma once

#include "listings/ventana_limites_maestros.h"

#include <array>

class QRadioButton;

// "Límites listado - Clientes" (or "- Proveedores"): one taxpayer (Cmp(0), the last code used at
// first; Cmp(1) its name, only shown), the side (Op2(0) "       CLIENTES", Op2(1) " PROVEEDORES",
// left in TipoListado as "C" or "P") and the range (Op(0) all, Op(1) only the large ones). Its
// answer in ValorBrw: the code, "|", "T" or "M". "&Salir" and Esc leave ValorBrw as it was.
class LimitesCliPro : public VentanaLimitesMaestros {
public:
    explicit LimitesCliPro(QWidget* padre = nullptr);

    QRadioButton* Op(int indice) const { return rango_.at(indice); }
    QRadioButton* Op2(int indice) const { return lado_.at(indice); }

    // The side's click: TipoListado and the caption.
    void elegirLado(int indice);
    bool aceptar() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void activar() override;

private:
    void confirmarCodigo();

    std::array<QRadioButton*, 2> lado_{};
    std::array<QRadioButton*, 2> rango_{};
};

// Shows LimitesCliPro: the answer, empty when left, the side in TipoListado. ValorBrw and
// TipoListado are emptied first, and ValorBrw again afterwards.
QStringList PedirLimitesCliPro();
