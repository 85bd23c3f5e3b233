#pragma once

#include <QApplication>

class QObject;

// Reports the exception being handled, which escaped an event handler of the receiver, through
// the error reporter. Called from a catch block.
void TratarExcepcionEvento(const QObject* receptor);

// Delivers an event through entregar (the application's own delivery) so that an exception
// escaping the receiver's handler is reported instead of ending the program. Answers what the
// delivery answered; false when it failed.
template <class Entregar>
bool NotificarConGuarda(const QObject* receptor, Entregar&& entregar) {
    try {
        return entregar();
    } catch (...) {
        TratarExcepcionEvento(receptor);
        return false;
    }
}

// The application object of the family's programs: no error inside a window ends the program.
class AplicacionGuardada : public QApplication {
public:
    AplicacionGuardada(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receptor, QEvent* evento) override;
};
