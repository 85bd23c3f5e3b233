#include "taxpayers/ventanas_ficheros.h"

#include "core/propiedades_control.h"
#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/cli_pro.h"
#include "taxpayers/conceptos.h"
#include "taxpayers/perceptores.h"
#include "taxpayers/representantes.h"
#include "taxpayers/socios.h"

#include <QApplication>

namespace {

// Shows the window on the record of the key; it deletes itself when it closes.
template <class Ventana>
QWidget* AbrirFichero(const QString& codigo, const QString& clave) {
    auto* ventana = new Ventana(codigo, QApplication::activeWindow());
    ventana->setWindowFlag(Qt::Window);
    ventana->setWindowModality(Qt::ApplicationModal);
    PonerTag(ventana, clave);
    ventana->show();
    if (!ventana->abrir()) {
        ventana->deleteLater();
        return nullptr;
    }
    ventana->setAttribute(Qt::WA_DeleteOnClose, true);
    return ventana;
}

} // namespace

void RegistrarVentanasFicheros() {
    RegistrarCarpeta(0, &AbrirFichero<Socios>);
    RegistrarCarpeta(5, &AbrirFichero<CliPro>);
    RegistrarCarpeta(6, &AbrirFichero<Conceptos>);
    RegistrarCarpeta(8, &AbrirFichero<Representantes>);
    RegistrarCarpeta(10, &AbrirFichero<Perceptores>);
}
