#pragma once

#include "forms/output/escritor_telematico.h"

#include <QString>
#include <QStringList>

class ImpresoCargado;

// Model 340: the declarant's record from page 1 of the loaded form, followed by the lines of the
// taxpayer's work file for the period, each completed with the record type, the model, the year
// and the declarant's NIF.

// The lines of a work file as the file writes them, and the count and totals the declarant's
// record carries: the sums of the amounts as the lines write them.
struct Detalle340 {
    QStringList registros;
    qint64 numero = 0;
    qint64 bases = 0, cuotas = 0, totales = 0; // in cents
};
Detalle340 CompletarDetalle340(const QStringList& lineas, const QString& nif);

// The declarant's record (500 characters) from page 1 of the form and the detail's totals.
QString RegistroDeclarante340(const ImpresoCargado& impreso, const Detalle340& detalle);

// The file "340.LAS" through the safe delivery. Without a work file for the taxpayer and period:
// "Se ha de efectuar una importación de datos antes de imprimir el modelo 340.", and nothing is
// written; without the declarant's NIF, with a contact telephone that is not of nine digits at
// most, or with a mark, earlier declaration's number or period that the design's lists and rules
// refuse (data/forms/340/listas.txt), no file either: every fault named in one notice.
ResultadoTelematico Omple340(const PeticionTelematica& peticion, EntornoTelematico& entorno);
