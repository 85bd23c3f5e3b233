#pragma once

#include "maintenance/ventana_fichero.h"
#include "platform/db/recordset.h"
#include "taxpayers/calculo_iva.h"

#include <optional>

// The VAT activity card "IVA" (folder 4) and the IGIC activity card "IGIC" (folder 9): one
// window with the tax's rules. Besides the record engine's work it enables the field groups by
// activity type and regime, fills the module rows from the legal epigraph table and computes the
// module quotas and the quarterly quotas; the regularisation windows write their results into it
// and call its quarter computations.
class BotonEpigrafe;

class ActividadIva : public VentanaFichero {
public:
    ActividadIva(Impuesto impuesto, const QString& codigo, QWidget* padre = nullptr);

    // Opens the legal table and the taxpayer's rows and shows the record of the Tag. False when
    // the window closed at once.
    bool abrir();
    // The lookup image beside the epigraph field.
    QLabel* ImBrw() const;

    Impuesto impuesto() const { return impuesto_; }
    // The activity type and regime codes of fields 0 and 7 ("E", "S" ...).
    QString tipo() const;
    QString regimen() const;

    // The card's derived figures computed afresh from what it shows, by the one computation of
    // the card (CifrasActividadIva), and shown; a figure that changes marks the record changed.
    // A run that cannot complete clears the figures it would have given and says so. Run after
    // every change of a field, by the regularisations after they write their results, after a
    // record is presented and before every save.
    void CalcularCifras();
    void recalcularCifras() override;
    // Checks the epigraph against the legal table and brings the card in line with it. A missing
    // epigraph is reported and changes nothing.
    bool CambiarEpigrafe(const QString& epigrafe);
    // The epigraph lookup of field 1 (Ctrl+L).
    void BuscarEpigrafe();

    void LbOp_Click(int indice) override;
    void LbMov_Click(int indice) override;
    void trasCrearPrimerRegistro() override;
    // The taxpayer's IGIC activities have a browse of their own: "IGIC" is the legal table's.
    PeticionBrw brwRegistro(Recordset& rs) override;

    // The texts of fields 0 to 85 (empty where the card has no field).
    QStringList textos() const;
    // Writes the texts that changed into the fields, with the busy flag down so that no
    // recalculation starts.
    void volcar(const QStringList& campos);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void campoCambiado(int indice);
    void aplicarTipoRegimen(bool limpiar);
    void activarGrupo(const QList<int>& campos, bool activar, bool limpiar);
    void activarEmp(bool activar, bool limpiar);
    // Units of a module the card has not named: refused whichever way they came.
    bool unidadSinModulo(int campo) const;
    std::optional<FilaLegalIva> filaLegal(const QString& epigrafe);
    void presentarEpigrafe(const FilaLegalIva& fila);
    void tomarEpigrafeGuardado();
    bool simplificada() const;
    bool agricolaSimplificada() const;
    Impuesto impuesto_;
    Recordset legal_;
    BotonEpigrafe* imBrw_ = nullptr;
    QString epigrafeGuardado_;
    QString letraLegal_ = QStringLiteral("E");
};

// Registers the VAT and IGIC cards (folders 4 and 9), the agricultural card (folder 2) and the
// regularisations "Regula", "RegulaIGIC" and "RegulaAgr".
void RegistrarActividadesIva();
