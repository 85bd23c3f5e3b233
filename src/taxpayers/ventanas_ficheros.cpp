/*
 * Binds five folder numbers to openers for the taxpayer's master-file windows, one
 * AbrirVentanaCarpetaDe instantiation for each window type.
 */
#include "taxpayers/ventanas_ficheros.h"

#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/cli_pro.h"
#include "taxpayers/conceptos.h"
#include "taxpayers/perceptores.h"
#include "taxpayers/representantes.h"
#include "taxpayers/socios.h"

void RegistrarVentanasFicheros() {
    RegistrarCarpeta(0, &AbrirVentanaCarpetaDe<Socios>);
    RegistrarCarpeta(5, &AbrirVentanaCarpetaDe<CliPro>);
    RegistrarCarpeta(6, &AbrirVentanaCarpetaDe<Conceptos>);
    RegistrarCarpeta(8, &AbrirVentanaCarpetaDe<Representantes>);
    RegistrarCarpeta(10, &AbrirVentanaCarpetaDe<Perceptores>);
}
