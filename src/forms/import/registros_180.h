#pragma once

// The records of the annual summary of withholdings on the rent of urban premises (model 180) for
// 2016, as the agency's design has them (Orden HAP/1732/2014, Annex III): one declarant record,
// then one 500-character record per lessor. The same writer serves the file the output dialog
// makes from the form and the file the import writes itself when the lessors do not fit the form.

#include "platform/text/importe.h"

#include <QList>
#include <QString>
#include <QStringList>

inline constexpr int kLongitudRegistro180 = 500;

// One lessor as the form's four-lessor block holds it: the texts as typed, the numbers as the
// boxes keep them (empty where the box holds none).
struct Arrendador180 {
    // Where the form shows it ("hoja 2, perceptor 1"); empty when read from the books.
    QString lugar;
    QString nif, nifRepresentante, nombre;
    QString provincia;        // the two digits of the lessor's province, or empty
    QString modalidad;        // "1" money, "2" in kind; written as typed, empty blank
    Importe base;             // negative: amounts refunded by the lessor
    Importe porcentaje;       // the withholding rate, in percent
    Importe retencion;
    QString ejercicioDevengo; // four digits, or empty
    QString situacion;        // "1" to "3", or empty
    QString referenciaCatastral;
    QString tipoVia, via, tipoNumero, numero, calificador, bloque, portal, escalera, piso, puerta;
    QString complemento, localidad, municipio, codigoMunicipio, nombreProvincia, codigoProvincia,
        codigoPostal;
};

// The declarant and what its record says of the declaration.
struct Declarante180 {
    QString nif, nombre; // the name as "Apellido1 Apellido2 Nombre" or the company's
    QString telefono, contacto;
    QChar complementaria, sustitutiva; // "C", "S" or none
    QString declaracionAnterior;       // 13 digits when complementary or substitutive
};

// How a lessor is named to the user: NIF and name, as far as he has them.
QString NombreArrendador180(const Arrendador180& a, int orden);

struct Fichero180 {
    QStringList registros; // the declarant first; empty when there are errores
    QStringList errores;   // what keeps the file from being written, naming lessor and field
    // The records as written whatever the errores, for the design's lists and rules to read:
    // every lessor whose amounts fit their fields.
    QStringList escritos;
};

// The whole file. The declarant's count and totals are those of the records written, each amount
// as its record writes it; every name as the design writes a person's or an entity's. A lessor
// without NIF or name, with a premises' postal code that is not one of five digits beginning with
// a province's (the message says which), with an accrual year that is no year, a negative
// withholding or an amount too wide for its field, and a declarant's telephone or earlier
// declaration that is no number, stop the file: nothing is written rather than a record the
// agency refuses or a field filled with zeros or blanks. The coded fields (province, kind of
// rent, situation) are written as typed, blank when empty, for the design's lists to name. A
// refund without accrual year is of the fiscal year's rent.
Fichero180 ConstruirFichero180(const Declarante180& declarante,
                               const QList<Arrendador180>& arrendadores);
