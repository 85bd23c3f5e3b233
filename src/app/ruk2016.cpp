#include "core/idioma.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CargarTraduccionesQt(app);
    QApplication::setApplicationName(QStringLiteral("Ruk2016"));
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Ruk2016 - 2016"));
    ventana.resize(800, 600);
    ventana.show();
    return app.exec();
}
