#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;

// A window whose data fields are the text-box array Cmp: the record windows, the entry window and
// the dialogs that define their fields one by one. A field index the window lacks answers nullptr
// and is skipped by every routine.
class VentanaCampos {
public:
    virtual ~VentanaCampos() { *vive_ = false; }

    virtual QLineEdit* Cmp(int indice) const = 0;
    // The window itself; its objectName is the window's name ("CliPro", "ModulosEmpre" ...), the
    // name the help texts and the passed-over fields are kept under.
    virtual QWidget* formulario() const = 0;

    QString nombre() const { return formulario() ? formulario()->objectName() : QString(); }

    static constexpr int kUltimoCampo = 125;

    // False once this part of the window is destroyed. The window's widgets outlive it (Qt
    // deletes them in the QWidget destructor, which runs later and moves the focus), so whatever
    // they call back checks it first.
    std::shared_ptr<const bool> vive() const { return vive_; }

private:
    std::shared_ptr<bool> vive_ = std::make_shared<bool>(true);
};

// What the field helpers need of a master-data window: its controls, the editing state kept in
// their tags, and the engine operations they start. The record engine implements it once for
// every master-data window; a control the window does not have answers nullptr.
//
// Editing state (Tag of each label):
//   LbOp(1)  "*" while the shown record has unsaved changes, empty when clean
//   LbOp(0)  the text the field being edited had when it was entered on a clean record
//   LbMov(0) the index of the last field entered
//   LbVub    "0" while the window itself fills or clears fields, "1" otherwise
class VentanaMantenimiento : public VentanaCampos {
public:
    virtual QListWidget* LsCmp() const = 0; // the value list shown under list fields
    virtual QWidget* ShCmp() const = 0;     // the frame drawn around the entered field
    virtual QLabel* LbAyuda() const = 0;    // the help text of the entered field
    virtual QWidget* ImInfo() const = 0;    // the marker at the left of LbAyuda
    virtual QLabel* LbOp(int indice) const = 0;
    virtual QLabel* LbMov(int indice) const = 0;
    virtual QLabel* LbVub() const = 0;
    virtual QLabel* LbCodigo() const { return nullptr; } // the taxpayer window's code copy

    // Field operations of the record engine: re-formatting a field on entering (false) or leaving
    // (true), showing the field's value list under it, and the help text under a key.
    virtual void formatearCampo(QLineEdit* campo, bool saliendo) = 0;
    virtual void mostrarLista(QLineEdit* campo) = 0;
    virtual QString textoAyuda(const QString& clave) = 0;

    // Record operations on the window's recordset.
    virtual bool hayRegistros() = 0;
    // Validates and saves the shown record; false when it was not saved (the window stays on it).
    virtual bool regGrabar() = 0;
    // Closes the window, as its leave option does.
    virtual void descargar() = 0;
};
