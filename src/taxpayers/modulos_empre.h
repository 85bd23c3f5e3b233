#pragma once

#include "maintenance/ventana_fichero.h"
#include "platform/report/maquetacion.h"
#include "taxpayers/calculo_modulos.h"

#include <QStringList>
#include <optional>

class QLabel;
class QPushButton;

// What the objective-estimation cards read of a row of LegalModulos.
struct EpigrafeModulos {
    QString descripcion;
    QStringList modulos; // Descrip1L to Descrip7L
    QList<Importe> precios; // Precio1 to Precio7, a Null as 0
    FilaLegalModulos fila;  // the excess threshold
};

// The legal row ("E", "R", "E", epigraph) of LegalModulos, read now from the legal database;
// nothing when there is none. Throws the database's errors.
std::optional<EpigrafeModulos> LeerEpigrafeModulos(const QString& epigrafe);

// The threshold row of the epigraph for one computation, left empty when the epigraph has none.
// False when the legal table could not be read; the error is reported under the window's name.
bool LeerUmbralModulos(const QString& ventana, const QString& epigrafe,
                       std::optional<FilaLegalModulos>& fila);

// A computation that found no legal row for the epigraph: told once per epigraph (avisado keeps
// the last one told). True when that was the fault, and so nothing was computed.
bool EpigrafeSinFilaModulos(QString& avisado, const QString& epigrafe, FalloCalculo fallo,
                            const QString& mensaje);
// The other faults of a computation, once its results are written: an overflow as a notice, any
// other to the error reporter under the window's name.
void AvisarFalloModulos(const QString& ventana, FalloCalculo fallo, long numeroError,
                        const QString& mensaje);

// "Módulos Empresariales": the taxpayer's business activities under objective estimation, one row
// of "Modulos Empresariales" each. The epigraph is checked in the legal table, which gives the
// module names and amounts; every change of units, staff, indices or days recomputes the module
// yields, the net yield and the four quarterly instalments.
class ModulosEmpre : public VentanaFichero {
public:
    explicit ModulosEmpre(const QString& codigo, QWidget* padre = nullptr);

    // Opens the rows and shows the record of the Tag, its results computed afresh. False when
    // the window closed at once.
    bool abrir();

    void LbOp_Click(int indice) override;
    void LbMov_Click(int indice) override;
    // The previous data (DatosPrevios) are read with the record and written with it.
    void trasPresentar(Recordset& rs) override;
    bool antesDeGrabar(Recordset& rs, const PasoGrabacion& paso) override;

    QPushButton* CmCalInd() const { return cmCalInd_; }
    QLabel* ImBrw() const { return imBrw_; }

    // The epigraph of the record as shown or saved.
    QString EpigrafeActual;
    // Set on every computation: the legal threshold read and the net yield by modules; empty
    // when the run could not complete.
    QString ExcesoLegal;
    QString RdtoNetoModulos;

    // Checks and takes an epigraph; false keeps the user in the field.
    bool CambiarEpigrafe(const QString& epigrafe);
    // The card's one computation over what it shows: the module yields, the net prior yield and
    // the whole yield computation (::Calculo), with the card's box "Actividad en Ceuta o
    // Melilla". A figure that changes marks the record changed; a run that cannot complete
    // clears its figures and says so. Run after every change of a field it reads, after a record
    // is presented, before every save and by the calculation detail.
    void Calculo();
    void recalcularCifras() override;
    // The box "Actividad en Ceuta o Melilla" of the previous data.
    bool ceutaMelilla() const;
    void IniCamposPan();
    // The previous-data dialog, after the record passes validation.
    void CmCalInd_Click();
    void ImBrw_Click();
    // The calculation detail of the record shown (the card operation), computed afresh.
    Informes::Maquetacion MaquetarDetalle();
    void ListarModulo();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cambioCampo(int indice);
    void presentarEpigrafe(const EpigrafeModulos& legal, bool limpiarUnidades);
    void tomarEpigrafeActual();
    void escribir(int indice, const QString& texto);
    bool presentando() const;
    void ponerPresentando(bool si);
    QStringList textos() const;
    void entrarCampo(int indice);

    QPushButton* cmCalInd_ = nullptr;
    QLabel* imBrw_ = nullptr;
    // The employment incentive the computation gives for what the card shows, untyped.
    std::optional<Importe> incentivoCalculado();

    bool calculando_ = false;
    // The employment incentive was typed over on this record: it is the computation's input
    // until the user clears it. Stored, an incentive other than the computed one was typed.
    bool incentivoTecleado_ = false;
    // The epigraph whose missing legal row was last told: told once, not on every change.
    QString epigrafeAvisado_;
};

// Folder 1 of the taxpayer window, the previous-data dialog and the regularisation (Ctrl+R).
void RegistrarVentanasModulos();
