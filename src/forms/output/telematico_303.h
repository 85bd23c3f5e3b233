#pragma once

#include "forms/output/escritor_telematico.h"

// The text of the model 303 file from the loaded form, without writing it: the head, pages 1 and 4
// always and pages 2 and 3 when a field marked them, the closing. Sets page 4 box 10 of the form to
// 100, as the return is filed in the common territory.
struct Texto303 {
    QString texto;
    QString tipoResultado;  // one character: I, G, N, D, V, C or U
    int tipoDeclaracion = 0;
    QStringList errores;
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

Texto303 Construir303(const PeticionTelematica& peticion, EntornoTelematico& entorno,
                      const DisenoTelematico& diseno);
