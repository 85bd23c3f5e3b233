#include "app/ventanas_programa.h"

#include "core/opciones.h"
#include "core/ventanas_herramientas.h"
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
#include "maintenance/buscar.h"
#include "maintenance/listar_ficha.h"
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

void RegistrarVentanasPrograma() {
    // The core's own tool windows.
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
}
