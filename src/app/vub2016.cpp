#include "core/idioma.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CargarTraduccionesQt(app);
    QApplication::setApplicationName(QStringLiteral("Vub2016"));
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Vub2016"));
    ventana.show();
    return app.exec();
}
