#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Builds a data-entry screen without showing it, its fields ready (tags set).
using FabricaPantallaToma = std::function<std::unique_ptr<QWidget>()>;

// The screen of that window name ("EntradaDatos", "Socios" ...) as its own class builds it; a
// name nobody registered is laid out from the field dictionary as a plain record window.
void RegistrarPantallaToma(const QString& ventana, FabricaPantallaToma crear);
// nullptr for a name the dictionary does not know either.
std::unique_ptr<QWidget> CrearPantallaToma(const QString& ventana, const QString& titulo);

// The window printed for check box indice + 1 (0 "Socios" ... 11 "Perceptores"); empty for the
// non-resident one (8) and beyond.
QString SelecFrm(int indice);

// The window "Toma Previa de Datos": the program's data-entry screens printed as blank
// questionnaires, so that an adviser can gather a client's data on paper.
class TomaDeDatos : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPantallas = 13;

    explicit TomaDeDatos(QWidget* padre = nullptr);

    QCheckBox* ChOp(int indice) const;
    QLineEdit* Cmp(int indice) const { return indice == 0 ? copias_ : nullptr; }
    // 0 "&Salir", 1 "&Imprimir".
    QPushButton* CmOp(int indice) const;

    // Prints the ticked screens after the printer dialog, each on its own page, as many times as
    // the copies say.
    void OpImprimir();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    std::array<QCheckBox*, kPantallas> chOp_{};
    std::array<QPushButton*, 2> cmOp_{};
    QLineEdit* copias_ = nullptr;
};

// The main window's "Toma previa de Datos" opens this window; the taxpayer screens it prints
// are registered with their own classes.
void RegistrarTomaDeDatos();
