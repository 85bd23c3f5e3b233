#pragma once

#include "entries/libro_movimientos.h"
#include "maintenance/ventana_mantenimiento_base.h"

#include <QDialog>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The value list of a field of the model-340 details: labels and codes alternating, joined by
// "|"; empty for a field without list.
QString AsignaLista340(int campo);

// "Datos adicionales del modelo 340": edits the 18 model-340 values of the entry shown. Its
// fields are data fields with the keyboard of every data field (Enter and Down move on, Up
// back, typed characters filtered by the format, the value list under list fields, re-formatting
// on entering and leaving); Enter on the representative's NIF completes its control letter.
// Accepting checks the use date, hands every value back and marks the entry changed; leaving
// hands back nothing.
class MovimientosMod340 : public QDialog, public VentanaMantenimientoBase {
public:
    MovimientosMod340(Datos340& datos, std::function<void()> marcarCambio, QWidget* padre = nullptr);

    // Fields 0 to 17; 1, 10 and 11 take their value only from their list.
    QLineEdit* Cmp(int indice) const override {
        return indice >= 0 && indice < int(campos_.size()) ? campos_[indice] : nullptr;
    }
    QPushButton* CmOp(int indice) const { return indice == 1 ? aceptar_ : salir_; }

    QWidget* formulario() const override { return const_cast<MovimientosMod340*>(this); }
    QListWidget* LsCmp() const override { return lista_; }
    QWidget* ShCmp() const override;
    QLabel* LbAyuda() const override { return nullptr; }
    QWidget* ImInfo() const override { return nullptr; }
    QLabel* LbOp(int indice) const override { return indice == 0 || indice == 1 ? marcas_[indice] : nullptr; }
    QLabel* LbMov(int indice) const override { return indice == 0 ? marcas_[2] : nullptr; }
    QLabel* LbVub() const override { return marcas_[3]; }
    // The window edits no record of its own: Esc on a field simply leaves it.
    bool hayRegistros() override { return false; }
    bool regGrabar() override { return false; }
    void descargar() override { reject(); }

    void aceptar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(class QShowEvent* evento) override;

private:
    void mostrarValores();

    Datos340& datos_;
    std::function<void()> marcarCambio_;
    std::array<QLineEdit*, 18> campos_{};
    QListWidget* lista_ = nullptr;
    QFrame* marco_ = nullptr;
    std::array<QLabel*, 4> marcas_{}; // LbOp(0), LbOp(1), LbMov(0), LbVub: tags only
    QPushButton* aceptar_ = nullptr;
    QPushButton* salir_ = nullptr;
    bool activada_ = false;
};
