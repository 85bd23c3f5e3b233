#include "launcher/vub_inicio.h"
#include "platform/ui/idioma.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CargarTraduccionesQt(app);
    QApplication::setApplicationName(QStringLiteral("Vub2016"));
    Vub::VubInicio ventana;
    ventana.show();
    return app.exec();
}
