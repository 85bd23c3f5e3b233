#pragma once

// The model 184 telematic file: 500-character records, one declarant record, then one record
// per amount key of the entity's incomes and one per amount key of every member. Each record is
// one table of fields (position, width, form, default); the writer puts every value at its
// field's position, formatted by the field's form, and names the box of a value that does not
// fit: such a file is not written.

#include "forms/model184/almacen_184.h"
#include "forms/output/escritor_telematico.h"
#include "platform/text/importe.h"
#include "platform/text/registro_fijo.h"

#include <QString>
#include <QStringList>
#include <span>

enum class FormaCampo184 {
    Constante,    // the default, always
    Texto,        // left-aligned, blank-filled, cut at the width
    Ceros,        // a NIF or code right-aligned and zero-filled
    Cifras,       // a number of digits only, right-aligned and zero-filled
    Derecha,      // right-aligned and blank-filled
    Importe,      // digits of an amount without sign, decimals implied
    ImporteSigno, // the same after a sign position: "N" for a negative, else a blank
};

struct CampoRegistro184 {
    int posicion; // from 1
    int longitud;
    FormaCampo184 forma;
    int decimales; // of an amount
    const char* defecto;
};

// The three records' fields, in order, covering positions 1 to 500.
std::span<const CampoRegistro184> CamposDeclarante184();
std::span<const CampoRegistro184> CamposEntidad184();
std::span<const CampoRegistro184> CamposSocio184();

// An amount in a field of that width, as every record writer formats it (platform/text).
using ImporteFichero184 = ImporteFichero;
inline ImporteFichero184 FormatoImporte184(Importe valor, bool conSigno, int longitud, int decimales) {
    return FormatoImporteFichero(valor, conSigno, longitud, decimales);
}

// A finished record as the agency takes it: 500 characters, capitals, the accented capitals Ó Í
// Á É Ú plain, "€", "(", ")" and "$" blank, the first "Š" as "š".
QString NormalizarRegistro184(QString registro);

struct Fichero184 {
    QStringList registros;
    QStringList errores; // the boxes that could not be written; the file is then not written
    int registrosSocio = 0;
};
// The records of a stored return. Members go in the order of their NIF, then of D_210. The
// cover's marks (boxes 16 and 17) take "X" or nothing, one of the two, each with the earlier
// declaration's number (box 18), which goes only with one of them.
Fichero184 Construir184(const Declaracion184& declaracion);

// The output dialog's telematic file of model 184: the records of the code's return (DbDatos) as
// the window shows it, the cover proposed from the taxpayer until one is stored (the file stores
// none), delivered as "184.LAS" through the scratch folder to the chosen destination, with no
// filing-history record. A file that cannot be built whole is not written, and the user is told
// which boxes; no file of an earlier run is left in the scratch folder to be taken for it.
ResultadoTelematico GrabarModelo184(const PeticionTelematica& peticion, EntornoTelematico& entorno);
