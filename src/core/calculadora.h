#pragma once

#include "core/estado_calculadora.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QPushButton;

// The desk calculator: four operations and percent over the display. Opened on a field (F4) its
// Tag holds the field's value, which "V" brings to the display and "Aceptar" answers in ValorBrw
// with the display text; opened plain (an empty Tag) it answers nothing. "Cancelar" answers "*".
// The window sees the keys before its buttons: each typed key presses its button.
class Calculadora : public QDialog {
    Q_OBJECT
public:
    explicit Calculadora(const QString& tag = QString(), QWidget* parent = nullptr);

    // Shows the calculator modally on a field's value: the accepted result, nothing when
    // cancelled.
    static std::optional<double> Mostrar(double inicial, QWidget* parent = nullptr);
    // Shows it as a plain calculator.
    static void MostrarSimple(QWidget* parent = nullptr);

    QLabel* Readout() const { return readout_; }
    QPushButton* Number(int indice) const { return number_[indice]; }
    // "/", "+", "x", "-", "=".
    QPushButton* Operator(int indice) const { return operator_[indice]; }
    QPushButton* BotonDe(EstadoCalculadora::Boton boton) const;
    // 0 "Aceptar", 1 "Cancelar".
    QPushButton* CmOp(int indice) const { return cmOp_[indice]; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override;

private:
    QPushButton* crearBoton(const QString& titulo, EstadoCalculadora::Boton boton);
    void pulsar(EstadoCalculadora::Boton boton);
    bool tecla(class QKeyEvent* evento);
    void aceptar();

    EstadoCalculadora estado_;
    QLabel* readout_ = nullptr;
    QPushButton* number_[10] = {};
    QPushButton* operator_[5] = {};
    QPushButton* otros_[5] = {}; // point, %, C, CE, V
    QPushButton* cmOp_[2] = {};
};
