/*
 * Keeps two process-wide registries: folder windows by number and regularisation windows by name.
 * Each window registers its opener, and callers open windows through these registries. Registering
 * a number or name again replaces the earlier opener.
 */
#include "taxpayers/carpetas_contribuyente.h"

#include "core/propiedades_control.h"
#include "maintenance/ventana_registro.h"

#include <QHash>
#include <QWidget>

namespace {

QHash<int, AbrirVentanaCarpeta>& Registro() {
    static QHash<int, AbrirVentanaCarpeta> registro;
    return registro;
}

QHash<QString, AbrirVentanaRegularizacion>& Regularizaciones() {
    static QHash<QString, AbrirVentanaRegularizacion> registro;
    return registro;
}

} // namespace

void RegistrarCarpeta(int carpeta, AbrirVentanaCarpeta abrir) {
    Registro().insert(carpeta, std::move(abrir));
}

QWidget* AbrirCarpeta(int carpeta, const QString& codigo, const QString& clave) {
    // An unregistered number yields an empty function, which answers nullptr.
    const auto abrir = Registro().value(carpeta);
    return abrir ? abrir(codigo, clave) : nullptr;
}

bool CarpetaRegistrada(int carpeta) {
    return Registro().contains(carpeta);
}

QWidget* MostrarVentanaCarpeta(QWidget* ventana, const QString& clave,
                               const std::function<bool()>& abrir) {
    ventana->setWindowFlag(Qt::Window);
    ventana->setWindowModality(Qt::ApplicationModal);
    PonerTag(ventana, clave);
    ventana->show();
    // The window is shown before abrir runs; a failed open is deleted later through the event loop
    // rather than on close.
    if (!abrir()) {
        ventana->deleteLater();
        return nullptr;
    }
    // Delete-on-close is set only after a successful open, so a window that failed is never
    // deleted twice.
    ventana->setAttribute(Qt::WA_DeleteOnClose, true);
    return ventana;
}

void RegistrarRegularizacion(const QString& nombre, AbrirVentanaRegularizacion abrir) {
    Regularizaciones().insert(nombre, std::move(abrir));
    // The same hook is installed on every registration. It looks the name up at call time, so a
    // later registration is reached, and an unknown name does nothing.
    Servicios().abrirRegularizacion = [](const QString& cual, VentanaRegistro& tarjeta) {
        if (const auto abrirla = Regularizaciones().value(cual))
            abrirla(tarjeta);
    };
}
