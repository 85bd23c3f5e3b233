#pragma once

#include "platform/text/importe.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

// A box definition read once, when the form is loaded, into the parts its evaluation needs, so
// that the recalculation after every keystroke does not read texts again. Reading never fails: a
// part that cannot be read (a reference that is not a number) is kept as such and raises its
// error when the definition is evaluated, where the error reporter expects it.

// A box reference: page and box number, each read as a whole number.
struct Referencia {
    int hoja = 0;
    int numero = 0;
    bool hojaLegible = false;
    bool numeroLegible = false;

    bool legible() const { return hojaLegible && numeroLegible; }
    // Five characters: page in two, box in three ("01003").
    static Referencia Leer(QStringView texto);
    // An argument of a special function: page its first two characters, box its last three.
    static Referencia LeerArgumento(QStringView texto);
};

// A whole number as the definitions write it, blanks around allowed; nothing when it is not one.
std::optional<int> LeerEntero(QStringView texto);

struct TerminoFormula {
    char16_t operador = 0;
    Referencia referencia;
};

// Kind "F": an optional "N" (never below zero) and terms of six characters.
struct Formula {
    bool noNegativo = false;
    std::vector<TerminoFormula> terminos;

    static Formula Leer(QStringView cuerpo);
};

struct EslabonCondicion {
    Referencia referencia;
    char16_t prueba = 0;
};

// A mark, then links of a reference and a test letter joined by "|".
struct Condicion {
    QString marca;
    std::vector<EslabonCondicion> eslabones;

    static Condicion Leer(QStringView texto);
};

// "%", the base's reference, a flag ("N" never negative) and the rate: "C" and a reference to a
// box holding a percentage, or a decimal number that multiplies.
struct Porcentaje {
    Referencia base;
    bool noNegativo = false;
    bool tasaEnCampo = false;
    Referencia campoTasa;
    std::optional<Importe> tasa; // nothing when the rate text is not a number

    static Porcentaje Leer(QStringView texto);
};

// Kind "E": a code, a separator and the arguments. Codes 003 and 005 take a part after "|": the
// formula of 003 (its first two characters skipped) and the boxes that receive the count of 005.
// The first argument of 999 is a condition written without a mark.
struct FuncionEspecial {
    QString codigo;
    std::vector<Referencia> argumentos;
    std::vector<Referencia> destinos;
    std::optional<Formula> cola;
    Condicion condicion;
    QString texto; // the body as written

    static FuncionEspecial Leer(QStringView cuerpo);
};

struct DefinicionCalculo {
    QChar clase;    // "F", "E", "C", "D"; anything else is never evaluated
    QString texto;  // the whole definition
    QString cuerpo; // from the third character
    QChar forma;    // the body's first character (the form of a default)

    Formula formula;                     // "F"
    FuncionEspecial funcion;             // "E"
    bool funcionTexto = false;           // "E=000", "E=099", "E=999": the result is a text
    bool fijaAlEditar = false;           // "E=003", "E=052": not re-evaluated where the walk starts
    Condicion condicion;                 // "D=X..."
    Porcentaje porcentaje;               // "D=%..."
    bool porcentajeCeutaMelilla = false; // exactly "D=%01003N0,2"
    bool datoConCondicion = false;       // "C" with "|"

    static DefinicionCalculo Leer(const QString& texto);
};
