#include "taxpayers/ventanas_directa.h"

#include "core/propiedades_control.h"
#include "taxpayers/actividad_directa.h"
#include "taxpayers/bienes_inversion.h"
#include "taxpayers/carpetas_contribuyente.h"

#include <QApplication>

namespace {

// Shows the card on the record of the key; it deletes itself when it closes.
template <class Tarjeta>
QWidget* AbrirTarjetaDirecta(const QString& codigo, const QString& clave) {
    auto* ventana = new Tarjeta(codigo, QApplication::activeWindow());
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

void RegistrarVentanasDirecta() {
    RegistrarCarpeta(3, &AbrirTarjetaDirecta<Directa>);
    RegistrarCarpeta(7, &AbrirTarjetaDirecta<BInversion>);
}
