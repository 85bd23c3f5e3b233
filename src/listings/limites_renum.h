#pragma once

#include "listings/limites_renum_reglas.h"
#include "maintenance/dialogo_campos.h"

#include <functional>

class QToolButton;

// "Renumeración de facturas": for one activity of a taxpayer and some days of 2016, renumbers the
// issued invoices (their invoice numbers, and optionally one series on all) or the received ones
// (their register numbers) from a first number, in date order. Each field is a data field of the
// record engine with its keyboard; "&Aceptar" checks the fields, renumbers and says how it went.
//
// Fields: 0 code, 1 activity type, 2 side ("Emitidas", "Recibidas"), 3 and 4 first and last day,
// 5 series, 6 first number; 7 the taxpayer's name and 8 the chosen activity are only shown.
class LimitesRenum : public DialogoCampos {
public:
    explicit LimitesRenum(QWidget* padre = nullptr);

    QToolButton* ImBrw(int indice) const { return indice == 0 ? imBrw_ : nullptr; }

    CamposRenum campos() const;
    // "&Aceptar": the checks, then the renumbering. True when the window closed.
    bool aceptar() override;
    // What runs before each row is written (a test fails or stops there).
    void ponerAntesDeFila(std::function<void(int)> antesDeFila) { antesDeFila_ = std::move(antesDeFila); }

protected:
    void activar() override;
    void entrar(int indice) override;
    void buscar(int indice) override;
    bool intro(int indice) override;
    bool admiteTecla(int indice, const QString& texto) const override;

private:
    void confirmarCodigo();
    bool buscarActividad();
    void confirmarDia(int indice);
    void renumerar(const PeticionRenum& peticion);

    QToolButton* imBrw_ = nullptr;
    qint64 actividad_ = 0;
    // The code whose name and activity are shown.
    QString codigoMostrado_;
    std::function<void(int)> antesDeFila_;
};

// Registers the window with the main window's option "Renumerar facturas" and the utilities menu.
void RegistrarRenumeracion();
