#pragma once

#include "listings/limites_renum_reglas.h"
#include "maintenance/ventana_mantenimiento_base.h"

#include <QDialog>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// "Renumeración de facturas": for one activity of a taxpayer and some days of 2016, renumbers the
// issued invoices (their invoice numbers, and optionally one series on all) or the received ones
// (their register numbers) from a first number, in date order. Each field is a data field of the
// record engine with its keyboard; "&Aceptar" checks the fields, renumbers and says how it went.
//
// Fields: 0 code, 1 activity type, 2 side ("Emitidas", "Recibidas"), 3 and 4 first and last day,
// 5 series, 6 first number; 7 the taxpayer's name and 8 the chosen activity are only shown.
class LimitesRenum : public QDialog, public VentanaMantenimientoBase {
public:
    explicit LimitesRenum(QWidget* padre = nullptr);

    QLineEdit* Cmp(int indice) const override;
    QToolButton* ImBrw(int indice) const { return indice == 0 ? imBrw_ : nullptr; }
    // 1 "&Aceptar", 0 "&Salir".
    QPushButton* CmOp(int indice) const { return indice == 1 ? aceptar_ : salir_; }

    QWidget* formulario() const override { return const_cast<LimitesRenum*>(this); }
    QListWidget* LsCmp() const override { return lsCmp_; }
    QWidget* ShCmp() const override;
    QLabel* LbAyuda() const override { return nullptr; }
    QWidget* ImInfo() const override { return nullptr; }
    QLabel* LbOp(int indice) const override {
        return indice == 0 || indice == 1 ? marcas_[indice] : nullptr;
    }
    QLabel* LbMov(int indice) const override { return indice == 0 ? marcas_[2] : nullptr; }
    QLabel* LbVub() const override { return marcas_[3]; }
    // No record of its own: Esc on a field simply leaves.
    bool hayRegistros() override { return false; }
    bool regGrabar() override { return false; }
    void descargar() override { reject(); }

    CamposRenum campos() const;
    // "&Aceptar": the checks, then the renumbering. True when the window closed.
    bool aceptar();
    // What runs before each row is written (a test fails or stops there).
    void ponerAntesDeFila(std::function<void(int)> antesDeFila) { antesDeFila_ = std::move(antesDeFila); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(class QShowEvent* evento) override;

private:
    bool intro(int indice);
    void confirmarCodigo();
    bool buscarActividad();
    void confirmarDia(int indice);
    void renumerar(const PeticionRenum& peticion);
    void enfocar(int indice);
    void siguiente(int indice);
    int indiceDe(const QObject* objeto) const;

    std::array<QLineEdit*, 9> campos_{};
    QToolButton* imBrw_ = nullptr;
    QListWidget* lsCmp_ = nullptr;
    QFrame* marco_ = nullptr;
    std::array<QLabel*, 4> marcas_{}; // LbOp(0), LbOp(1), LbMov(0), LbVub: tags only
    QPushButton* aceptar_ = nullptr;
    QPushButton* salir_ = nullptr;
    qint64 actividad_ = 0;
    bool activada_ = false;
    std::function<void(int)> antesDeFila_;
};

// Registers the window with the main window's option "Renumerar facturas" and the utilities menu.
void RegistrarRenumeracion();
