#pragma once

#include "platform/ui/dialogo_directorios.h"

namespace Vub {

// The change of the family's program and data directories, as the launcher keeps them: straight
// in [General] PathAplicacion and PathDatos of the shared INI file. Missing keys get their
// defaults, written as soon as the dialog opens.
class CambiarDir : public DialogoDirectorios {
    Q_OBJECT
public:
    explicit CambiarDir(QWidget* parent = nullptr);

    // Image1 and Image2: the choosers of the data and the program directory.
    QToolButton* Image1() const { return botonElegir(0); }
    QToolButton* Image2() const { return botonElegir(1); }
    // The button that opens the directory of each box.
    QToolButton* Img(int indice) const { return botonVer(indice); }

    // Checks both boxes and records them; false, with the focus on the box to correct, otherwise.
    bool ValidarDirectorios();

protected:
    void showEvent(QShowEvent* evento) override;
    void aceptar() override;

private:
    bool activada_ = false;
};

} // namespace Vub
