#pragma once

#include "forms/output/escritor_telematico.h"

// The text of the model 303 file from the loaded form, without writing it: the head, pages 1 and 4
// always and pages 2 and 3 when a field marked them, the closing. The form is left as it was
// typed: [65], the share of the State, is written as it stands beside the [66] computed from it.
struct Texto303 {
    QString texto;
    QString tipoResultado;  // one character: I, G, N, D, V, C or U
    int tipoDeclaracion = 0;
    QStringList errores;
    QStringList dudas; // quotas asked about before the file is written
};

// The kind of result and of payment from the result boxes of page 4 ([71] box 34, to carry
// forward box 33, to return box 36, the bank account box 41), each taken as the file writes it
// (to the cent).
struct ClaseResultado303 {
    QString tipo;
    int tipoDeclaracion = 0;
};
ClaseResultado303 ClasificarResultado303(double resultado, double aCompensar, double aDevolver,
                                         bool conCuenta, bool cuentaCorriente, bool domicilia,
                                         int opcion);

// The rows of the general regime on page 1, each read as the file writes it (to the cent):
// errores names a rate that is none its row has had (2016's or an earlier year's; a surcharge row
// also the 1,75 % on tobacco) and [65], the state's share, above 100 %; dudas names a quota off
// its base at the rate by more than the rounding of the entry lines summed into the row (half a
// cent each, the count kept by the import; a row typed by hand counts as one).
struct ComprobacionTipos303 {
    QStringList errores;
    QStringList dudas;
};
ComprobacionTipos303 ComprobarTipos303(const ImpresoCargado& impreso);

Texto303 Construir303(const PeticionTelematica& peticion, EntornoTelematico& entorno,
                      const DisenoTelematico& diseno);
