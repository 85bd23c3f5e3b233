#pragma once

#include "forms/output/escritor_telematico.h"

#include <QString>
#include <QStringList>

class DisenoTelematico;

// The informative returns filed from the form: model 347 (operations with third parties) by the
// same record writer as the import's direct files, and model 349 (intra-community operations)
// from its layout, whose pages 1 and 2 are areas of fifteen operator records, page 3 of ten
// rectifications and page 4 the declarant.

struct RegistrosInformativos {
    QStringList registros;
    QStringList errores; // what keeps the file from being written, named
    QStringList lugares; // where each record was typed on the form ("hoja 2, perceptor 1")
};

RegistrosInformativos Construir347Impreso(const EntornoTelematico& entorno);
// Models 180 (rent withholdings) and 190 (withholdings) by the same record writers as the
// import's direct files. Each builder names every refusal of its file at once, the design's lists
// and rules between fields included (ComprobarListasDiseno); the 347, 180 and 190 then have no
// records.
RegistrosInformativos Construir180Impreso(const EntornoTelematico& entorno);
RegistrosInformativos Construir190Impreso(const EntornoTelematico& entorno);
RegistrosInformativos Construir349Impreso(const PeticionTelematica& peticion, const EntornoTelematico& entorno,
                                          const DisenoTelematico& diseno);

// The output dialog's file of models 180, 190, 347 and 349 ("180.LAS", "190.LAS", "347.LAS",
// "349.LAS"), without a filing-history record.
ResultadoTelematico PDFImprime32(const PeticionTelematica& peticion, EntornoTelematico& entorno);
