#include "core/ventanas_herramientas.h"

#include "core/acerca_de.h"
#include "core/herramientas_campo.h"
#include "core/opciones.h"
#include "core/tel_email.h"
#include "core/telefono.h"

#include <QApplication>

void RegistrarVentanasHerramientas() {
    Opciones::Registrar(QStringLiteral("TelEmail"), [](const Apertura&) {
        TelEmail ventana(QApplication::activeWindow());
        ventana.exec();
    });
    Opciones::Registrar(QStringLiteral("AcercaDe"), [](const Apertura&) {
        AcercaDe ventana(QApplication::activeWindow());
        ventana.exec();
    });
    InstalarTelefono(&Telefono::Mostrar);
}
