#include "core/idioma.h"
#include "core/informador_errores.h"
#include "core/opciones.h"
#include "core/principal.h"
#include "core/tratar_error.h"
#include "core/vub_salir.h"
#include "maintenance/buscar.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CargarTraduccionesQt(app);
    QApplication::setApplicationName(QStringLiteral("Ruk2016"));
    QApplication::setWindowIcon(QIcon(VubSalir::ImApli(64)));

    InformadorInteractivo informador;
    InstalarInformadorErrores(&informador);
    // The windows and listings of the subsystems above the core register their openers with
    // Opciones here as they land; until then their options say they are not available.
    Opciones::Registrar(QStringLiteral("Buscar"), [](const Apertura&) {
        Buscar ventana;
        ventana.exec();
    });

    Principal principal(QApplication::arguments().mid(1));
    QObject::connect(&principal, &Principal::terminado, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    principal.show();
    return app.exec();
}
