/*
 * Binds folder numbers 3 and 7 to openers for the Directa and BInversion window types.
 */
#include "taxpayers/ventanas_directa.h"

#include "taxpayers/actividad_directa.h"
#include "taxpayers/bienes_inversion.h"
#include "taxpayers/carpetas_contribuyente.h"

void RegistrarVentanasDirecta() {
    RegistrarCarpeta(3, &AbrirVentanaCarpetaDe<Directa>);
    RegistrarCarpeta(7, &AbrirVentanaCarpetaDe<BInversion>);
}
