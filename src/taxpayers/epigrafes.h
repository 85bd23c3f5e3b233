#pragma once

#include "maintenance/ventana_fichero.h"
#include "platform/db/base_datos.h"
#include "platform/db/recordset.h"

class QComboBox;
class QLabel;

// "Epígrafes": the legal epigraph tables the activity cards read (IGIC, simplified VAT and the
// objective-estimation modules), chosen by the Tag "C", "I" or "R". The installed legal database
// of the program directory is never written: the window edits the user's own copy of it in the
// data directory, made from the installed one the first time, and the program reads that copy
// from then on.
class Epigrafes : public VentanaFichero {
public:
    explicit Epigrafes(const QString& tag, QWidget* padre = nullptr);
    ~Epigrafes() override;

    // First activation: opens the table and shows its first row, or offers to create one. False
    // when the window is to close.
    bool abrir();

    Recordset* recordset() override { return rs_.isOpen() ? &rs_ : nullptr; }
    QString codigoContribuyente() override { return QString(); }
    void LbOp_Click(int indice) override;
    void LbMov_Click(int indice) override;
    void descargar() override;
    // While a new epigraph is started no row is shown: saving it (the question on leaving) takes
    // the typed epigraph as Enter does, and never writes over the row shown before.
    bool regGrabar() override;
    // The search browses the open table and answers the whole key of the chosen epigraph.
    PeticionBrw brwRegistro(Recordset& rs) override;
    void situarEnElegido(Recordset& rs, const RespuestaBrw& respuesta) override;

    QComboBox* CbReg() const { return cbReg_; }
    QComboBox* CbTipo() const { return cbTipo_; }
    QLabel* LbCodigoEpigrafe() const { return lbCodigo_; }

    // The register letter and table of a Tag; empty for any other Tag.
    static QString TablaDeTag(const QString& tag);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool AbrirFicheros();
    bool iniciar();
    void RegPresentar2();
    void nuevoEpigrafe();
    bool RegNuevo();
    QString tipoElegido() const;
    void modoConsulta();
    void cerrarFicheros();
    // Enter in the epigraph of a new one: false when it exists and nothing was added.
    bool tomarEpigrafe();

    QString tag_;
    QString registro_;
    BaseDatos legal_;
    Recordset rs_;
    QComboBox* cbReg_ = nullptr;
    QComboBox* cbTipo_ = nullptr;
    QLabel* lbCodigo_ = nullptr;
    bool nuevo_ = false; // a new epigraph is being typed: the fields show no row
};

// The main window's epigraph menu opens the window by its Tag.
void RegistrarVentanaEpigrafes();
