#include "app/ventanas_programa.h"
#include "core/aplicacion_guardada.h"
#include "core/calculadora.h"
#include "core/favoritos.h"
#include "core/herramientas_campo.h"
#include "core/informador_errores.h"
#include "core/principal.h"
#include "core/tratar_error.h"
#include "core/vub_salir.h"
#include "maintenance/avisos.h"
#include "platform/ui/idioma.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    // An error that escapes a window's handler is reported; the program goes on.
    AplicacionGuardada app(argc, argv);
    CargarTraduccionesQt(app);
    QApplication::setApplicationName(QStringLiteral("Ruk2016"));
    QApplication::setWindowIcon(QIcon(VubSalir::ImApli(64)));

    InformadorInteractivo informador;
    InstalarInformadorErrores(&informador);
    // F4 on a numeric field opens the calculator on the field's value.
    InstalarCalculadora([](double inicial) { return Calculadora::Mostrar(inicial); });
    InstalarFavoritos();
    InstalarFavoritosAvisos();
    // The windows and listings of the subsystems above the core register their openers with
    // Opciones here; until then their options say they are not available.
    RegistrarVentanasPrograma();

    Principal principal(QApplication::arguments().mid(1));
    QObject::connect(&principal, &Principal::terminado, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    principal.show();
    return app.exec();
}
