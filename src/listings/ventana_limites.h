#pragma once

#include "listings/limites_listado.h"
#include "maintenance/ventana_mantenimiento_base.h"
#include "platform/db/recordset.h"

#include <QDialog>
#include <array>
#include <optional>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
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
class VentanaLimites : public QDialog, public VentanaMantenimientoBase {
public:
    QLineEdit* Cmp(int indice) const override;
    QToolButton* ImBrw(int indice) const { return imBrw_.at(indice); }
    // 1 "&Aceptar", 0 "&Salir".
    QPushButton* CmOp(int indice) const { return indice == 1 ? aceptar_ : salir_; }

    QWidget* formulario() const override { return const_cast<VentanaLimites*>(this); }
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

    // What the fields hold and what was chosen.
    CamposLimites campos() const;
    // "&Aceptar": true when the limits passed and the answer is in ValorBrw.
    bool aceptar();
    // The check of Enter on a field; true when the key is used up.
    virtual bool intro(int indice);

    void done(int resultado) override;

protected:
    VentanaLimites(const QString& nombre, DialogoLimites dialogo, QWidget* padre);
    // The window's own controls below the fields (LimitesMov's options), before the buttons.
    QGridLayout* rejilla() const { return rejilla_; }
    int filaLibre() const { return filaLibre_; }

    void enfocar(int indice);
    // The field after this one that takes the focus, or the buttons.
    void siguiente(int indice);
    // Ctrl+L or the image of the field; the look-up of field 2 is LimitesMov's.
    virtual void buscar(int indice);
    // The code was confirmed and exists: the taxpayer is current.
    virtual void contribuyenteConfirmado() {}
    // The focus went to the field: only its own look-up image shows.
    virtual void entrar(int indice);

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(class QShowEvent* evento) override;

    Recordset conceptos_;
    Recordset clientes_;

private:
    bool abrirFicheros();
    void cerrarFicheros();
    void confirmarCodigo();
    bool buscarActividades();
    void confirmarNif();
    void confirmarDia(int indice);
    int indiceDe(const QObject* objeto) const;

    DialogoLimites dialogo_;
    std::array<QLineEdit*, 10> campos_{};
    std::array<QToolButton*, 3> imBrw_{};
    QListWidget* lsCmp_ = nullptr;
    QFrame* marco_ = nullptr;
    std::array<QLabel*, 4> marcas_{}; // LbOp(0), LbOp(1), LbMov(0), LbVub: tags only
    QPushButton* aceptar_ = nullptr;
    QPushButton* salir_ = nullptr;
    QGridLayout* rejilla_ = nullptr;
    int filaLibre_ = 0;
    qint64 actividad_ = 0;
    QString epigrafe_;
    qint64 cliPro_ = 0;
    bool activada_ = false;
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
