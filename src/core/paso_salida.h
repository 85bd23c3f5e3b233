#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QLineEdit;
class QWidget;

// A step of a text box that runs as the user leaves it (a check, a look-up, a sum), whichever
// way: the window's own key (Enter) calls Ejecutar, Tab, Shift+Tab and a click elsewhere run it
// as the focus goes, and a save or an accept runs the steps of the boxes typed into and not yet
// left (EjecutarPasosPendientes), as a button's Alt letter, Esc or the close box leave no box.
// The step runs on what was typed: a text the program writes (a record shown, the step's own
// correction) leaves nothing to run. Lives as long as the box.
class PasoSalida : public QObject {
public:
    // False when the value cannot stay: a save does not go on, and the box gets the focus.
    using Paso = std::function<bool()>;

    // vive: the window part the step calls into; once false the step never runs.
    static PasoSalida* Instalar(QLineEdit* campo, std::shared_ptr<const bool> vive, Paso paso);
    // The step installed on the box; nullptr when it has none.
    static PasoSalida* De(const QLineEdit* campo);

    // Runs the step now, typed or not (Enter); nothing more waits to run.
    bool ejecutar();
    // Typed since the step last ran.
    bool pendiente() const { return pendiente_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    PasoSalida(QLineEdit* campo, std::shared_ptr<const bool> vive, Paso paso);

    QLineEdit* campo_;
    std::shared_ptr<const bool> vive_;
    Paso paso_;
    bool pendiente_ = false;
    bool tecleado_ = false; // the change on its way is the user's
    bool corriendo_ = false;
};

// Runs the step of every box of the window typed into and not yet left. False when one answered
// that its value cannot stay; that box then has the focus.
bool EjecutarPasosPendientes(QWidget* ventana);
