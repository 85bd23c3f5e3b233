#pragma once

#include "entries/generador_importes.h"
#include "entries/generador_ventana.h"

class BaseDatos;

// The taxpayer's capital goods with their monthly depreciation, in the order they were entered.
QVector<BienAmortizable> LeerBienesAmortizables(BaseDatos& db, const QString& codigo);

// "Movimientos de amortización": one depreciation expense per capital good and month whose
// amount is not 0, dated on the month's last day.
class MovAmortizacion : public VentanaGenerador {
public:
    explicit MovAmortizacion(QWidget* padre = nullptr);

    int filasPropuestas() const override { return int(filas_.size()); }
    const QVector<FilaAmortizacion>& filas() const { return filas_; }

protected:
    bool ladoIngreso() const override { return false; }
    void defectos() override;
    void resetear() override;
    void abrirTrasActividad() override;
    void generar() override;
    void grabar() override;

private:
    QVector<FilaAmortizacion> filas_;
};
