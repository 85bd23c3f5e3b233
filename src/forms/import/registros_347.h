#pragma once

// The records of the annual return of operations with third parties (model 347) for 2016, as the
// agency's design has them (Orden HAP/1732/2014, Annex II): one declarant record, then one
// 500-character record per declared operation and per business premises rented out. The same
// writer serves the file the output dialog makes from the form and the files the import writes
// itself when the declaration does not fit the form.

#include "platform/text/importe.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

inline constexpr int kLongitudRegistro347 = 500;

// One declared operation: a client's or supplier's operations of one key.
struct Declarado347 {
    // Where the form shows it ("hoja 2, declarado 1"); empty when read from the books.
    QString lugar;
    QString nif, nifRepresentante, nombre;
    QString codigoPostal; // the province is its first two digits; "99..." is abroad
    QString codigoPais;
    QString nifIva;       // a community operator's VAT number, instead of the NIF (264 to 280)
    QChar clave;          // A purchases, B sales, C collected on behalf of others
    bool local = false;   // rent of business premises (position 100)
    bool seguro = false;  // insurance operations (99)
    bool caja = false;    // under the VAT cash criterion (position 281)
    bool inversion = false; // the recipient is the one liable for the VAT (282)
    bool deposito = false;  // goods under a warehouse regime other than customs (283)
    int ejercicioMetalico = 0; // the year the cash comes from, when an earlier one (0: this one)
    Importe importe;      // the year's amount, by the general rule for a cash-criterion record
    Importe metalico;     // cash received above 6.000 euros
    Importe inmuebles;    // property transfers subject to VAT
    std::array<Importe, 4> trimestres{};
    std::array<Importe, 4> inmueblesTrimestre{};
    Importe cobradoCaja;  // collected or paid in the year, for a cash-criterion record
};

// One business premises rented out without withholding.
struct Inmueble347 {
    // Where the form shows it ("hoja 31, inmueble 1"); empty when read from the books.
    QString lugar;
    QString nif, nifRepresentante, nombre;
    Importe importe;
    QString situacion;    // "1" to "4", as the design codes it
    QString referenciaCatastral;
    QString tipoVia, via, tipoNumero, numero, calificador, bloque, portal, escalera, piso, puerta;
    QString complemento;
    QString municipio; // the premises' town
    QString localidad; // a locality of its own, written only when it is not the municipality
    QString codigoMunicipio, codigoPostal;
    QString provincia; // the province's two digits as typed, for premises without a postal code
};

// The locality of the premises as the design wants it: only when it differs from the
// municipality.
QString Localidad347(const Inmueble347& i);

// The declarant and what its record says of the declaration.
struct Declarante347 {
    QString nif, nombre; // the name as "Apellido1 Apellido2 Nombre" or the company's
    QString telefono, contacto;
    QChar complementaria, sustitutiva; // "C", "S" or blank
    QString declaracionAnterior;       // 13 digits when complementary or substitutive
};

// Amounts as the design writes them: rounded once to the cent, "N" for a negative and a blank
// otherwise, then 13 whole digits and 2 decimals of the absolute value (conSigno false: without
// the sign position).
QString Importe347(Importe valor, bool conSigno = true);
// The cent an amount is written as: what the declarant's totals add up.
Importe AlCentimo347(Importe valor);

// A community VAT number as the design takes it: the member state's two letters and the number,
// without the blanks, dots and dashes that group it.
QString NifIva347(const QString& nifIva);

// The province of a postal code: its first two digits, "99" for anything abroad ("99..."),
// "00" without a postal code.
QString Provincia347(const QString& codigoPostal);

// What keeps a declaration from being filed, each party named by NIF and name: a party without
// NIF or without a name to write, premises in Spain with a postal code that is not one of five
// digits beginning with a province's, a negative amount received in cash (a field without sign);
// the declarant's telephone or earlier declaration that is no number (ErroresDeclarante). The
// coded fields (province, country, situation) and the rules between fields are the design's
// lists' to name (ComprobarListasDiseno), over the records as Fichero347 writes them. Empty when
// it can be.
QStringList Errores347(const Declarante347& declarante, const QList<Declarado347>& declarados,
                       const QList<Inmueble347>& inmuebles);

QString RegistroDeclarante347(const Declarante347& declarante, const QList<Declarado347>& declarados,
                              const QList<Inmueble347>& inmuebles);
// The declarant's NIF beginning with "H" (owners' communities) writes no quarters.
QString RegistroDeclarado347(const QString& nifDeclarante, const Declarado347& d);
QString RegistroInmueble347(const QString& nifDeclarante, const Inmueble347& i);

// The whole file: the declarant record, the declared operations and the premises, in that order.
QStringList Fichero347(const Declarante347& declarante, const QList<Declarado347>& declarados,
                       const QList<Inmueble347>& inmuebles);
