#pragma once

#include <QDialog>

class QLabel;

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

private:
    EnProceso();
    QLabel* lbMsg_;
};
