#pragma once

#include "maintenance/ventana_fichero.h"

// "Conceptos": the taxpayer's own names for fifteen income and fifteen expense concepts, and how
// each counts for income tax, VAT and the operations with third parties. It keeps exactly one
// row per taxpayer, so it has no record navigation: it shows that row (creating it, every flag
// "Sí", when the user wants), saves it and closes, or deletes it and closes.
class Conceptos : public VentanaFichero {
public:
    explicit Conceptos(const QString& codigo, QWidget* padre = nullptr);

    void LbOp_Click(int indice) override;
    void LbMov_Click(int /*indice*/) override {}

private:
    // The taxpayer's row, added with its flags set; false when it could not be stored.
    bool crearConcepto();
    void borrarConcepto();
};
