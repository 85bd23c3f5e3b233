#pragma once

#include "core/ventana_mantenimiento.h"
#include "platform/error_sistema.h"
#include "taxpayers/calculo_iva.h"

#include <QDialog>
#include <array>

class ActividadIva;
class QLabel;
class QPushButton;

// "Regularización de Actividades Empresariales": the year-end settlement of the activity under
// the simplified regime shown in the VAT card ("Regula") or the IGIC card ("RegulaIGIC"). It
// reads the card's fields, helps turn hours and days into units, and on "&Aceptar" writes the
// regularised units and quotas into the card, which recomputes its quarters; the card's record
// is then marked as changed and is stored when the user saves it.
class RegulaIva : public QDialog, public VentanaCampos {
public:
    explicit RegulaIva(ActividadIva& tarjeta, QWidget* padre = nullptr);

    QLineEdit* Cmp(int indice) const override;
    QWidget* formulario() const override { return const_cast<RegulaIva*>(this); }
    QLabel* LbDes(int indice) const;
    QLabel* LbImp(int indice) const;
    QPushButton* CmOp(int indice) const;

    void CalculaHoras();
    void CalculaCuotas();
    void GrabarRegistro();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void campoCambiado(int indice);
    // Shows the overflow notice, or reports any other error under the procedure's name.
    void fallo(const ErrorSistema& e, const QString& procedimiento);

    ActividadIva& tarjeta_;
    Impuesto impuesto_;
    std::array<QLineEdit*, kCamposRegula> campos_{};
    std::array<QLabel*, 7> descripciones_{};
    std::array<QLabel*, 25> importes_{};
    std::array<QPushButton*, 2> botones_{};
    bool calcular_ = false;
    bool activada_ = false;
};
