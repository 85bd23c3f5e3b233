#pragma once

#include "listings/limites_listado.h"
#include "maintenance/dialogo_campos.h"
#include "platform/db/recordset.h"

#include <array>
#include <functional>
#include <optional>

class QGridLayout;
class QToolButton;

// What the two limits dialogs of the books of entries share (LimitesMov, LimitesSupProv): the
// taxpayer, one of its activities, the days of 2016 and optionally a client or supplier, each a
// data field of the record engine with its keyboard; the checks at Enter; the look-ups (Ctrl+L
// or the image beside the field); and acceptance, which checks the limits again and leaves the
// answer in ValorBrw. "&Salir" and Esc leave ValorBrw as it was.
//
// Fields: 0 code, 1 activity type, 2 concept (LimitesMov), 3 NIF, 4 and 5 first and last day and
// month, 6 taxpayer name, 7 activity description, 8 concept description (LimitesMov), 9 client or
// supplier name. 6 to 9 are only shown.
class VentanaLimites : public DialogoCampos {
public:
    QToolButton* ImBrw(int indice) const { return imBrw_.at(indice); }

    // What the fields hold and what was chosen.
    CamposLimites campos() const;
    // "&Aceptar": true when the limits passed and the answer is in ValorBrw.
    bool aceptar() override;
    // The check of Enter on a field; true when the key is used up.
    bool intro(int indice) override;

    void done(int resultado) override;

protected:
    VentanaLimites(const QString& nombre, DialogoLimites dialogo, QWidget* padre);
    // The window's own controls below the fields (LimitesMov's options), before the buttons.
    QGridLayout* rejilla() const { return rejilla_; }
    int filaLibre() const { return filaLibre_; }

    // Ctrl+L or the image of the field; the look-up of field 2 is LimitesMov's.
    void buscar(int indice) override;
    // The code was confirmed (or proposed on opening, without a word: avisar false) and exists:
    // the taxpayer is current.
    virtual void contribuyenteConfirmado(bool /*avisar*/) {}
    // The window's own checks of Enter, run again at acceptance for a field left another way:
    // false when one refused its value.
    virtual bool confirmarAlAceptar() { return true; }
    // The focus went to the field: only its own look-up image shows.
    void entrar(int indice) override;
    bool admiteTecla(int indice, const QString& texto) const override;

    void activar() override;

    Recordset conceptos_;
    Recordset clientes_;

private:
    bool abrirFicheros();
    void cerrarFicheros();
    void confirmarCodigo();
    // The taxpayer's first activity of the type shown, or none.
    void proponerActividad();
    bool buscarActividades();
    // true when the NIF is empty or names one of the taxpayer's clients or suppliers.
    bool confirmarNif();
    void confirmarDia(int indice);

    DialogoLimites dialogo_;
    std::array<QToolButton*, 3> imBrw_{};
    QGridLayout* rejilla_ = nullptr;
    int filaLibre_ = 0;
    qint64 actividad_ = 0;
    QString epigrafe_;
    qint64 cliPro_ = 0;
    // The code whose name, activity and concepts are shown.
    QString codigoMostrado_;
};

// The activity chosen in the activity browse of the limits ("Movimientos2"): the taxpayer's
// activities of the type the field shows. Nothing when it has none (the user is told) or when
// the browse is left without a choice.
struct ActividadLimites {
    qint64 contador = 0;
    QString descripcion;
    QString epigrafe;
};
std::optional<ActividadLimites> BuscarActividadLimites(QWidget* ventana, const QString& tipo,
                                                       const QString& codigo);
// The taxpayer's first activity of the type (by its counter), what the dialog proposes.
std::optional<ActividadLimites> PrimeraActividadLimites(const QString& tipo, const QString& codigo);

// Enter on the taxpayer code of a limits dialog: true when the taxpayer exists and is the current
// one. An empty code, and an unknown one ("El código no existe."), beep where the dialog does.
bool ConfirmarCodigoLimites(const QString& codigo, bool pitidoVacio, bool pitidoNoExiste);
// The current taxpayer's name as the limits dialogs show it.
QString NombreContribuyenteLimites();
// Enter on a day field of a limits dialog, given the day it confirms (DiaMesAlConfirmar): true
// with the day written in the field; false, when it is none, after "La fecha es incorrecta. ",
// with the field emptied.
bool ConfirmarDiaLimites(QLineEdit* campo, const std::optional<QString>& dia);
// Runs a limits dialog, which mostrar builds and executes, with ValorBrw empty: the answer it
// left there, empty when it was left. ValorBrw is emptied again afterwards.
QStringList RespuestaDeLimites(const std::function<void()>& mostrar);
