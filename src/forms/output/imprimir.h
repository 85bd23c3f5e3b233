#pragma once

#include "forms/output/escritor_telematico.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the output dialog offers for a model, decided before the window shows.
struct ConfiguracionImprimir {
    bool certificado = false;   // 001, 002, 003, 007, 008: the draft at once, never seen
    bool ocultarCopia = false;  // "Ver por pantalla" and "Copia adicional" hidden
    bool verPdf = true;
    bool verTelematico = true;
    bool pdfNoValido = false;   // the PDF caption says it cannot be filed
    int preseleccion = -1;      // option chosen on opening; -1 none (PDF stays chosen)
    QString fichero;            // proposed file name
};
ConfiguracionImprimir ConfigurarImprimir(const QString& modelo, const QString& codigo);

// Whether "Domicilia el pago" may be ticked: only a result to pay ("True", or "1" when the
// taxpayer pays by direct debit).
bool DomiciliacionPermitida(const QString& tagTipoDec);

// What the opener hands the dialog besides its Tag and Parametros: the loaded form and where the
// writers read and write, how to make the taxpayer current, and the draft.
struct ContextoImprimir {
    EntornoTelematico entorno;
    std::function<bool(const QString& codigo)> situarContribuyente;
    std::function<void(int pagina)> borrador; // the draft of the loaded form; empty: not available
    // The telematic file of a model with a writer of its own (model 184, whose window is above
    // this folder); empty: the writers of this folder.
    std::function<ResultadoTelematico(const PeticionTelematica&, EntornoTelematico&)> telematico;
    // The taxpayer's code when the form is a partner's (the Tag then holds the partner's NIF);
    // empty: the code of the Tag.
    QString codigoContribuyente;
};

// The output dialog "Tipo de impresión": PDF, telematic file or draft of the open form, the file
// name and the destination directory (remembered in [General] PathInternet of the shared INI
// file), which only the telematic file needs. The window closes itself after a telematic run,
// which ends with the notice or hands the file to the agency's pages ("Enviar AEAT", and the PDF
// the agency prints from the file), or after the agency's PDF form of 036, 037 and 308 (filled in
// the scratch folder); after a draft it stays open, and the PDF of the other models, not included
// in this version, says so and writes nothing. A file already at the destination is replaced
// only on the user's word; after a No the window stays open for another name.
class Imprimir : public QDialog {
    Q_OBJECT
public:
    // tag: "E" and the taxpayer code (or "S" and a partner's NIF); parametros: the period, the
    // model, "E" and the current page joined by ","; tagTipoDec: "", "False", "True" or "1".
    Imprimir(ContextoImprimir contexto, const QString& tag, const QString& parametros,
             const QString& tagTipoDec, QWidget* parent = nullptr);

    // Option buttons by index (0 PDF, 3 draft, 4 telematic), nullptr for the others.
    QRadioButton* Op(int indice) const;
    QLineEdit* Cmp(int indice) const { return indice == 0 ? fichero_ : directorio_; }
    QCheckBox* OpTipoDec() const { return domicilia_; }
    QCheckBox* ChPantalla() const { return pantalla_; }
    QCheckBox* ChCopia() const { return copia_; }
    QPushButton* CmOp(int indice) const { return botones_[indice]; }
    QLabel* LbCod() const { return lbCod_; }
    QLabel* LbModelo() const { return lbModelo_; }

    int opcion() const { return opcion_; }
    // What the last PDF or telematic run answered.
    const ResultadoTelematico& resultado() const { return resultado_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void activar();
    void elegirOpcion(int indice);
    // Whether the taxpayer has an IBAN a direct debit can be charged to.
    bool cuentaParaDomiciliar() const;
    void aceptar(int boton);
    void elegirDirectorio();
    bool comprobarDestino();

    ContextoImprimir contexto_;
    QString tag_;
    QString periodo_;
    QString modelo_;
    int pagina_ = 0;
    QString tagTipoDec_;
    ConfiguracionImprimir config_;
    int opcion_ = 0;
    bool activado_ = false;
    ResultadoTelematico resultado_;

    std::array<QRadioButton*, 5> op_{};
    QLineEdit* fichero_ = nullptr;
    QLineEdit* directorio_ = nullptr;
    QCheckBox* domicilia_ = nullptr;
    QCheckBox* pantalla_ = nullptr;
    QCheckBox* copia_ = nullptr;
    std::array<QPushButton*, 3> botones_{};
    QLabel* lbCod_ = nullptr;
    QLabel* lbModelo_ = nullptr;
};
