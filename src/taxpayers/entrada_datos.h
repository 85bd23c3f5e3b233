#pragma once

#include "core/capa_campo.h"
#include "maintenance/ventana_fichero.h"
#include "platform/db/base_datos.h"
#include "platform/db/recordset.h"

#include <QString>
#include <QStringList>
#include <array>

class QCheckBox;
class QLabel;
class QListWidget;

// A taxpayer code that can be stored: 1 to 9 characters, all valid.
bool CodigoContribuyenteValido(const QString& codigo);

// The province (1 to 52) of a taxpayer's address: the first two digits of its postal code, else
// of its municipality code, else the number of its province's name in the province list (the
// lines of PROVINCIAS.TAB: number, tab, name); 0 when none of them tells it.
int ProvinciaContribuyente(const QString& codigoPostal, const QString& codigoPoblacion,
                           const QString& provincia, const QStringList& lineasProvincias);
// Whether a tax-office code, whose first two digits are its province's, belongs to a province
// other than the taxpayer's; false when either is unknown.
bool AdministracionDeOtraProvincia(const QString& codigoAdministracion, int provincia);

// Deletes every row of the taxpayer from every table of either database keyed by the code
// (TablasConCodigo), its own stored forms keyed "E" followed by the code, but not its row of
// Contribuyentes, which the caller deletes. Runs inside the caller's transaction; the code is
// always a bound value.
void EliminarDatosContribuyente(const QString& codigo);
void EliminarDatosContribuyente(BaseDatos general, BaseDatos datos, const QString& codigo);

// The taxpayer window "Entrada de Datos": the rows of Contribuyentes, one per taxpayer, on a
// clone of the shared taxpayer recordset, and the hub from which the taxpayer's folders open.
class EntradaDatos : public VentanaFichero {
public:
    explicit EntradaDatos(QWidget* padre = nullptr);
    ~EntradaDatos() override;

    // The folder to open next, -1 for none (the window's HelpContextID).
    int HelpContextID = -1;

    // Opens the recordset and shows the taxpayer last used, or asks to create one; then opens the
    // folder of HelpContextID. False when the window is to close.
    bool iniciar();

    QLabel* LbCodigo() const override { return lbCodigo_; }
    QCheckBox* ChInterviene(int indice) const override;
    QListWidget* LsAvisos() const override { return avisos_; }
    QLabel* ImBrw() const { return imBrw_; }
    QLabel* ImAeat() const { return imAeat_; }
    // Im(0): the code chooser, and the slot where it and the general view answer.
    QLabel* Im(int indice) const { return indice == 0 ? imCodigo_ : nullptr; }
    QLabel* ImVistaGen() const { return imVistaGen_; }

    Recordset* recordset() override { return rs_.isOpen() ? &rs_ : nullptr; }
    QString codigoContribuyente() override;
    bool regGrabar() override;
    void LbOp_Click(int indice) override;
    void LbMov_Click(int indice) override;
    // The search browses every taxpayer and answers the key of the table.
    PeticionBrw brwRegistro(Recordset& rs) override;
    void situarEnElegido(Recordset& rs, const RespuestaBrw& respuesta) override;

    // The folder tab's click (left: its first record; right: the record chosen in its browse).
    void LbMnt_MouseDown(int indice, Qt::MouseButton boton);
    // The lookup list of the field named by ImBrw's Tag.
    void ImBrw_Click();
    // The folder loop: opens the folder of HelpContextID until none is asked for.
    void AbrirCarpetaContribuyente();
    // Goes to the taxpayer whose code is asked for (Im(0), Ctrl+U).
    void ElegirCodigo();
    // The general view of the taxpayers: goes to the one chosen, or opens the folder chosen.
    void ImVistaGen_Click();
    // The record preview of the taxpayer shown, without saving it first: a record chosen in it
    // opens its folder on that record.
    void ImVista_Click() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    bool abrirFicheros();
    bool iniciarEntrada();
    void situarUltimoCodigo();
    void regSituarM(int tipo);
    void nuevoContribuyente();
    bool regNuevo();
    bool regEliminarM();
    bool grabar();
    bool grabarConSocios();
    bool administracionOProvinciaCambiada();
    bool administracionDeOtraProvincia();
    void modoConsulta();
    void enfocarUltimoCampo();
    bool teclaCampo(int indice, class QKeyEvent* tecla);
    void irACodigo(const QString& codigo);
    void cambioSociedadCivil();

    Recordset rs_;
    QLabel* lbCodigo_ = nullptr;
    QLabel* imBrw_ = nullptr;
    QLabel* imAeat_ = nullptr;
    QLabel* imCodigo_ = nullptr;
    QLabel* imVistaGen_ = nullptr;
    QListWidget* avisos_ = nullptr;
    std::array<QCheckBox*, 6> interviene_{};
    bool cerrando_ = false;
    bool preguntarSocios_ = false;
};

// Registers the taxpayer window with the main window's options ("EntradaDatos", and the folder
// of the "ED" command line) and its folder switch with the record engine.
void RegistrarVentanaContribuyente();
