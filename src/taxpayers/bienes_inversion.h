#pragma once

#include "maintenance/ventana_fichero.h"
#include "platform/db/recordset.h"
#include "taxpayers/amortizacion.h"

class QLabel;

// Set by the year transfer while it carries goods over: 1 while it starts (the window then
// loads nothing of its own), 2 once it drives the window; 0 otherwise.
inline int ModoTraspaso = 0;

// "Bienes de inversión": the taxpayer's capital goods, each with its depreciation for the year
// computed from what the card shows (CifrasBien) after every change, when a record is shown and
// before every save; the computed boxes are read-only. Field 3 looks up the supplier
// among the clients and suppliers (its button, or Ctrl+L) and Enter on it completes the NIF and
// the supplier's name.
class BInversion : public VentanaFichero {
public:
    explicit BInversion(const QString& codigo, QWidget* padre = nullptr);
    ~BInversion() override;

    // Opens the clients and suppliers and the goods, then shows the window as
    // VentanaFichero::abrir does. Nothing while the year transfer starts.
    bool abrir();

    // What the year transfer drives, with the busy flag at "0": the class table, and the whole
    // depreciation from the fields as they stand, shown and marking the record changed when a
    // figure differs.
    void OmpleVect();
    void TotalesB();
    void recalcularCifras() override;

    // The name of the supplier whose NIF field 3 holds, empty when it is no client or supplier
    // of the taxpayer.
    QString PresentaCliente();

    QLabel* ImBrw() const { return imBrw_; }
    void ImBrw_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // A stored percentage above what the good's class allows is named.
    void trasPresentar(Recordset& rs) override;

private:
    void cambioCampo(int indice);
    void completarProveedor();

    QList<ClaseBien> clases_;
    Recordset clientes_;
    QLabel* imBrw_ = nullptr;
};
