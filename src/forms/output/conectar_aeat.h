#pragma once

#include "forms/output/destino_agencia.h"
#include "forms/output/escritor_telematico.h"

#include <QString>

// The hand-over of a produced file to the tax agency. Nothing is sent by the program: a page of
// the agency opens in the browser with the file's path in its address, or a local page holding
// the file's post opens there and the user presses its button.

// Whether the output's taxpayer files VAT and withholdings monthly: IvaMensual neither empty nor
// "No". Raises 3021 without a taxpayer.
bool TributaMensual(const EntornoTelematico& entorno);

// Opens the model's page for the file (its full path), or prepares and opens the post the model
// goes through. `opcion` is the output: 0 PDF, any other the telematic filing. The taxpayer and
// the date are the output's (`entorno`), and the post's page goes to its scratch folder.
void ConectarAEAT(const QString& fichero, const QString& modelo, int opcion,
                  const EntornoTelematico& entorno);

// Writes the page that posts the file to a validation service in the scratch folder, owner-only,
// and opens it in the browser. `ana` is the 390's three characters.
void ValidarEnAEAT(ValidacionAEAT validacion, const QString& modelo, const QString& fichero,
                   const EntornoTelematico& entorno, const QString& ana = QString());

// The name of the post's page in the scratch folder.
QString PaginaPeticionAEAT(const EntornoTelematico& entorno, const QString& modelo);

// "Enviar AEAT" saves before it opens anything: where the file is, so that the user finds it for
// the agency's page.
void AvisarFicheroGrabado(const QString& ruta);

// After a whole run that asks for it: the writer's own post, or the model's hand-over; for "Enviar
// AEAT", first where the file was written.
void EntregarEnAgencia(const ResultadoTelematico& resultado, const PeticionTelematica& peticion,
                       const EntornoTelematico& entorno);
