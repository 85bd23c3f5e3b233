#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The small "in progress" window shown while a listing or a long task runs. It blocks nothing;
// there is at most one, loaded by MostrarEnProceso and unloaded by the caller when done.
class EnProceso : public QDialog {
    Q_OBJECT
public:
    // The loaded window, or nullptr.
    static EnProceso* Cargado();
    // The loaded window, made first when there is none.
    static EnProceso* Cargar();
    // Closes and unloads it, if loaded.
    static void Descargar();

    QLabel* LbMsg() const { return lbMsg_; }

    // "&Cancelar", hidden unless the task shown can stop. Pressing it only marks the window: the
    // task asks cancelado() between its steps, handling window events meanwhile.
    QPushButton* CmCancelar() const { return cmCancelar_; }
    // Shows or hides the button; either way the mark is cleared.
    void permitirCancelar(bool si);
    bool cancelado() const { return cancelado_; }

private:
    EnProceso();
    QLabel* lbMsg_;
    QPushButton* cmCancelar_;
    bool cancelado_ = false;
};
