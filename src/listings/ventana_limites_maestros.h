#pragma once

#include "maintenance/ventana_mantenimiento_base.h"

#include <QDialog>
#include <array>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// What the limits dialogs of the master-data listings (LimitesCod, LimitesCliPro) share: data
// fields of the record engine declared one by one, with the program's field keyboard; the lookup
// image " Ctrl+L  Lista de Códigos "; the buttons CmOp(1) "&Aceptar" and CmOp(0) "&Salir". They
// keep no record of their own.
class VentanaLimitesMaestros : public QDialog, public VentanaMantenimientoBase {
public:
    QLineEdit* Cmp(int indice) const override;
    QToolButton* ImBrw() const { return imBrw_; }
    // 1 "&Aceptar", 0 "&Salir".
    QPushButton* CmOp(int indice) const { return indice == 1 ? aceptar_ : salir_; }

    QWidget* formulario() const override { return const_cast<VentanaLimitesMaestros*>(this); }
    QListWidget* LsCmp() const override { return lsCmp_; }
    QWidget* ShCmp() const override;
    QLabel* LbAyuda() const override { return nullptr; }
    QWidget* ImInfo() const override { return nullptr; }
    QLabel* LbOp(int indice) const override {
        return indice == 0 || indice == 1 ? marcas_[indice] : nullptr;
    }
    QLabel* LbMov(int indice) const override { return indice == 0 ? marcas_[2] : nullptr; }
    QLabel* LbVub() const override { return marcas_[3]; }
    bool hayRegistros() override { return false; }
    bool regGrabar() override { return false; }
    void descargar() override { reject(); }

    // "&Aceptar": true when the limits passed and the answer is in ValorBrw.
    virtual bool aceptar() = 0;

protected:
    VentanaLimitesMaestros(const QString& nombre, QWidget* padre);

    // Field indice, a text of the format code ("A09  "), captioned in the grid's row fila; with
    // the program's field keyboard unless it is only shown.
    QLineEdit* crearCampo(int indice, const QString& columna, const QString& formato,
                          const QString& rotulo, int fila, bool soloMostrado = false);
    QGridLayout* rejilla() const { return rejilla_; }
    // The buttons below everything else; call once the window's own controls are in place.
    void cerrarDisposicion();
    // The index of the field that is the object; -1 when it is none.
    int indiceDe(const QObject* objeto) const;

private:
    std::array<QLineEdit*, 2> campos_{};
    QToolButton* imBrw_ = nullptr;
    QListWidget* lsCmp_ = nullptr;
    QFrame* marco_ = nullptr;
    std::array<QLabel*, 4> marcas_{}; // LbOp(0), LbOp(1), LbMov(0), LbVub: tags only
    QPushButton* aceptar_ = nullptr;
    QPushButton* salir_ = nullptr;
    QGridLayout* rejilla_ = nullptr;
};

// Enter or Esc without Shift.
bool EsTeclaSinMayusculas(const class QKeyEvent* evento, Qt::Key tecla);
