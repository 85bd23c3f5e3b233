#pragma once

// The records of the annual summary of withholdings (model 190) for 2016: one declarant record,
// then one 500-character record per perceptor. The agency's 2016 design could not be had; the
// records follow the program's own 2016 layout, which shares positions 1 to 281 of the perceptor
// record and 1 to 175 of the declarant's with the agency's 2017 design (data/forms/190/modelo.txt
// says where they part). The same builder serves the file the output dialog makes from the form
// and the file the import writes itself when the perceptors do not fit the form.

#include "platform/text/importe.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

inline constexpr int kLongitudRegistro190 = 500;

// One perceptor as the form holds it: codes and counts as numbers, marks as flags.
struct Perceptor190 {
    // Where the form shows it ("hoja 2, perceptor 1"); empty when read from the books.
    QString lugar;
    QString nif, nombre;
    int provincia = 0; // the postal code's first two digits; 0 without one
    QString clave;
    int subclave = 0;
    Importe percepcion, retencion;
    int ejercicioDevengo = 0;
    Importe valoracion, ingresoCuentaEfectuado, ingresoCuentaRepercutido;
    bool ceutaMelilla = false;
    int anoNacimiento = 0;
    // The codes: none where the payee table holds a text that is no code, written blank.
    std::optional<int> situacionFamiliar = 0;
    QString nifConyuge;
    std::optional<int> discapacidad = 0, tipoContrato = 0;
    int movilidadGeografica = 0; // 1 yes, 0 no, as the design codes it; written as typed
    Importe reducciones, gastos, pensionCompensatoria, anualidades;
    // Under 3, the rest, with disability 33-65 %, reduced mobility, 65 % or more: each the total
    // and those computed whole.
    std::array<int, 10> hijos{};
    // Under 75, 75 or more, with disability 33-65 %, reduced mobility, 65 % or more.
    std::array<int, 10> ascendientes{};
    std::array<int, 3> computoHijos{};
    int viviendaHabitual = 0; // 1 yes, 0 no; written as typed
    Importe percepcionIncapacidad, retencionIncapacidad, ingresoCuentaIncapacidad;
};

struct Declarante190 {
    QString nif, nombre; // the name as "Apellido1 Apellido2 Nombre"
    QString telefono, contacto;
};

// The file, or what keeps it from being written: a perceptor without name or NIF, a negative
// amount where the record has no sign, an amount or count too wide for its field, each named by
// perceptor and field; a declarant's telephone that is no number of up to nine digits. The declarant's count and totals are those of the records written.
struct Fichero190 {
    QStringList registros; // empty when there are errores
    QStringList errores;
    QStringList escritos;  // the records as written whatever the errores, for the design's lists
};
Fichero190 ConstruirFichero190(const Declarante190& declarante, const QList<Perceptor190>& perceptores);

// A rule of the form's codes: a number only when its trimmed text lies between "0" and "9" in
// text order; otherwise none.
bool CodigoNumerico190(const QString& texto);
// The province the form shows for a postal code: its first two characters as a number, only
// when the trimmed code is longer than two characters.
int Provincia190(const QString& codigoPostal);
