#pragma once

#include "entries/generador_importes.h"
#include "entries/generador_ventana.h"

#include <array>

class QCheckBox;
class QRadioButton;

// "Movimientos Periódicos": the same income or expense entry once in each ticked month, on a
// chosen day of the month.
class MovPeriodicos : public VentanaGenerador {
public:
    explicit MovPeriodicos(QWidget* padre = nullptr);

    int filasPropuestas() const override { return int(filas_.size()); }
    const QVector<FilaPeriodica>& filas() const { return filas_; }

    QCheckBox* ChMes(int indice) const { return meses_.at(indice); }
    // 0 "INGRESO", 1 "GASTO".
    QRadioButton* Op(int indice) const { return opciones_.at(indice); }

protected:
    bool ladoIngreso() const override;
    void defectos() override;
    void resetear() override;
    void abrirTrasActividad() override;
    bool validar() override;
    bool intro(int i) override;
    void generar() override;
    void grabar() override;
    QStringList datosPropios() const override;

    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cambioDeLado();

    std::array<QCheckBox*, 12> meses_{};
    std::array<QRadioButton*, 2> opciones_{};
    QVector<FilaPeriodica> filas_;
};
