#include "core/aplicacion_guardada.h"
#include "launcher/vub_inicio.h"
#include "platform/ui/idioma.h"

#include <QApplication>

int main(int argc, char** argv) {
    // An error that escapes a window's handler is logged; the launcher goes on.
    AplicacionGuardada app(argc, argv);
    CargarTraduccionesQt(app);
    QApplication::setApplicationName(QStringLiteral("Vub2016"));
    Vub::VubInicio ventana;
    if (!ventana.RecuperarActualizacion()) return 0;
    ventana.show();
    return app.exec();
}
