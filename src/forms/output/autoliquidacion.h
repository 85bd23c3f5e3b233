#pragma once

#include "forms/output/escritor_telematico.h"

// The settings of a self-assessment model with one page record.
struct ModeloAutoliquidacion {
    const char* modelo;   // as the file names it ("111" for the form 110)
    int longitud;         // of the page record
    int casillaResultado; // on page 1; 0 when the model records nothing
};
// The settings of a model as the form is stored ("110" gives 111's), nullptr for another model.
const ModeloAutoliquidacion* BuscarModeloAutoliquidacion(const QString& modelo);

// What the result boxes of page 1 decide: the kind of result written in the record and the kind
// of payment. caja(n) reads page 1 box n's number, taken as the file writes it (to the cent),
// texto(n) whether it has text.
struct ClaseAutoliquidacion {
    QString tipo;
    int tipoDeclaracion = 0;
};
ClaseAutoliquidacion ClasificarAutoliquidacion(const QString& modelo, const QString& periodo,
                                               int opcion, bool cuentaCorriente, bool domicilia,
                                               const std::function<double(int)>& caja,
                                               const std::function<bool(int)>& texto);

// The text of the file, without writing it.
struct TextoAutoliquidacion {
    QString texto;
    QString tipoResultado;
    int tipoDeclaracion = 0;
    QStringList errores;
};
TextoAutoliquidacion ConstruirAutoliquidacion(const ModeloAutoliquidacion& modelo,
                                              const PeticionTelematica& peticion,
                                              EntornoTelematico& entorno,
                                              const DisenoTelematico& diseno);
