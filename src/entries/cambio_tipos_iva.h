#pragma once

#include <QDialog>
#include <functional>

class BaseDatos;
class QLabel;

// "Cambio tipos IVA": after the user agrees, turns the default VAT and equivalence-surcharge rates
// of every client and supplier of every taxpayer from the old rates (18 %, 8 %, 4 %, 1 %) to the
// new ones (21 %, 10 %, 5,2 %, 1,4 %). Other rates, and the entries already recorded, stay as
// they are. The shared INI remembers that a conversion was agreed to, so the question says
// "de nuevo" the next time.
//
// The four changes run as one transaction: a failure is reported and leaves every rate as it
// was, never the VAT rates converted and the surcharges not. antesDeEscribir runs before each
// change (a test makes it fail).
void CambiarTiposIva(BaseDatos& db, const std::function<void()>& antesDeEscribir = {});

// "Cambio tipos IVA": a small window with its progress label that, once shown, asks and converts
// (CambiarTiposIva on the year's data) and then closes itself. antesDeEscribir goes to the
// conversion.
class CambiarTipoIVA : public QDialog {
public:
    explicit CambiarTipoIVA(BaseDatos& db, std::function<void()> antesDeEscribir = {},
                            QWidget* padre = nullptr);

    QLabel* cLbOper() const { return oper_; }

protected:
    void showEvent(class QShowEvent* evento) override;

private:
    void iniProceso();

    BaseDatos& db_;
    std::function<void()> antesDeEscribir_;
    QLabel* oper_ = nullptr;
    bool activada_ = false;
};

// Registers the window's opener with the main window's options.
void RegistrarCambioTiposIva();
