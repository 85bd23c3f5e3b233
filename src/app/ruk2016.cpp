#include "core/aplicacion_guardada.h"
#include "core/calculadora.h"
#include "core/favoritos.h"
#include "core/herramientas_campo.h"
#include "core/informador_errores.h"
#include "core/opciones.h"
#include "core/principal.h"
#include "core/tratar_error.h"
#include "core/ventanas_herramientas.h"
#include "core/vub_salir.h"
#include "entries/cambio_tipos_iva.h"
#include "entries/gestionar_mov.h"
#include "entries/generador_ventana.h"
#include "entries/movimientos.h"
#include "forms/engine/modelos_contribuyente.h"
#include "forms/engine/toma_de_datos.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/import/importar_modelo.h"
#include "forms/output/registrar_salida.h"
#include "forms/model184/impresos_pan_184.h"
#include "listings/listado_liquidaciones.h"
#include "listings/listados_maestros.h"
#include "listings/libros_oficiales.h"
#include "listings/resumenes_actividad.h"
#include "listings/limites_renum.h"
#include "maintenance/avisos.h"
#include "maintenance/buscar.h"
#include "maintenance/listar_ficha.h"
#include "platform/ui/idioma.h"
#include "taxpayers/actividad_iva.h"
#include "taxpayers/entrada_datos.h"
#include "taxpayers/epigrafes.h"
#include "taxpayers/modulos_empre.h"
#include "taxpayers/ventanas_directa.h"
#include "taxpayers/ventanas_ficheros.h"
#include "utilities/buscar_update.h"
#include "utilities/fichero_separar.h"
#include "utilities/reparar_bd.h"
#include "utilities/traspaso_ejer.h"
#include "utilities/traspasar_codigos.h"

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
    // Opciones here as they land; until then their options say they are not available.
    // The core's own tool windows are registered the same way.
    RegistrarVentanasHerramientas();
    Opciones::Registrar(QStringLiteral("Buscar"), [](const Apertura&) {
        Buscar ventana;
        ventana.exec();
    });
    RegistrarVentanaContribuyente();
    // The windows of the taxpayer's master files, opened from the taxpayer window's folder tabs.
    RegistrarVentanasFicheros();
    RegistrarVentanasDirecta();
    // The official form window, opened by the form options.
    RegistrarVentanaImpreso();
    // Folder 1, its regularisation (Ctrl+R) and the legal epigraph tables of the main menu.
    RegistrarVentanasModulos();
    RegistrarVentanaEpigrafes();
    // The book of entries.
    RegistrarMovimientos();
    // The VAT, IGIC and agricultural activity cards and their regularisations.
    RegistrarActividadesIva();
    // The entry generators of the utilities menu.
    RegistrarGeneradores();
    // The change of VAT rates of the utilities menu.
    RegistrarCambioTiposIva();
    RegistrarGestionarMov();
    // Ctrl+F of the record windows prints the taxpayer card.
    InstalarServiciosFicha();
    // The taxpayer's models to file (its folder tab) and the blank data-gathering sheets.
    RegistrarModelos();
    RegistrarTomaDeDatos();
    // The official forms are filled from the books and leave through the output dialog.
    RegistrarImportaciones();
    RegistrarSalidaImpresos();
    // Model 184 keeps a window and tables of its own.
    RegistrarModelo184();
    // The listings and official books.
    RegistrarResumenLiquidaciones();
    RegistrarLibrosOficiales();
    // The listings of the master data and the taxpayer card.
    RegistrarListadosMaestros();
    RegistrarResumenesActividad();
    // The renumbering of invoices, from its option and the utilities menu.
    RegistrarRenumeracion();
    // The data utilities: the program update, the backup and its restore, the analysis and
    // repair of the databases.
    RegistrarActualizador();
    RegistrarCopiaRestauracion();
    RegistrarReparacion();
    RegistrarTraspasoEjer();
    RegistrarGestionCodigos();

    Principal principal(QApplication::arguments().mid(1));
    QObject::connect(&principal, &Principal::terminado, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    principal.show();
    return app.exec();
}
