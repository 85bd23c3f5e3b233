#pragma once

#include "entries/generador_importes.h"
#include "entries/generador_ventana.h"

#include <array>

// "Movimiento Diario de Ingresos": one income entry per working day of a period, sharing out
// the period's total by the taxpayer's weekday shares, with a small random change per day.
class MovDiariosIng : public VentanaGenerador {
public:
    explicit MovDiariosIng(QWidget* padre = nullptr);

    int filasPropuestas() const override { return int(filas_.size()); }
    const QVector<FilaDiaria>& filas() const { return filas_; }

    // The taxpayer's holidays and weekday shares while the window is open.
    QString Fiestas;
    std::array<Importe, 7> Porcentajes{};

    // The draw of the random changes; the program's is seeded from the clock at each generation.
    void ponerSorteo(std::function<SorteoDiario()> fabrica) { fabricaSorteo_ = std::move(fabrica); }
    // The calendar editor ("&Calendario ..."): answers true when the user accepted new values.
    using EditorCalendario = std::function<bool(QString&, std::array<Importe, 7>&, const QString&)>;
    void ponerEditorCalendario(EditorCalendario editor) { editor_ = std::move(editor); }

protected:
    bool ladoIngreso() const override { return true; }
    void defectos() override;
    void resetear() override;
    void abrirTrasActividad() override;
    void generar() override;
    void grabar() override;
    bool intro(int i) override;
    void botonPropio(int indice) override;
    void contribuyenteConfirmado() override;
    QStringList datosPropios() const override;

private:
    void opCalendario();

    QVector<FilaDiaria> filas_;
    std::function<SorteoDiario()> fabricaSorteo_;
    EditorCalendario editor_;
};
