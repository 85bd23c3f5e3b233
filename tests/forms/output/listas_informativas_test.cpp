// The closed lists of the informative designs, typed through the form: for each coded field of
// each model, a value of its list is written and one outside it is named, box and place as the
// form shows them, with no file at the destination.

#include "forms/output/lector_diseno.h"
#include "forms/output/salida_informativa.h"
#include "forms/output/telematico_informativo.h"
#include "platform/text/listas_diseno.h"

#include <QFile>

namespace listas_informativas {
namespace {

// One box typed on a form that is otherwise fit to file: its text, or its number when texto is
// nullptr; the refusal that names it, nullptr when the file is written. Page 0 is the taxpayer's
// card, whose NIF the declarant files with.
struct Caso {
    const char* modelo;
    int hoja, casilla;
    const char* texto;
    double numero;
    const char* error;
};

const Caso kCasos[] = {
    // 347: a client on page 1 (block after box 1), premises on page 31 (from box 4).
    {"347", 1, 9, "G", 0, nullptr},
    {"347", 1, 9, "X", 0,
     "La casilla «Clave» (hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL) tiene «X»: el diseño de la "
     "AEAT sólo admite A, B, C, D, E, F o G."},
    {"347", 1, 9, "1", 0,
     "La casilla «Clave» (hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL) tiene «1»: el diseño de la "
     "AEAT sólo admite A, B, C, D, E, F o G."},
    {"347", 1, 9, "", 0,
     "La casilla «Clave» (hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL) está en blanco: el diseño "
     "de la AEAT sólo admite A, B, C, D, E, F o G."},
    {"347", 1, 7, "08", 0, nullptr},
    {"347", 1, 7, "53", 0,
     "La casilla «Provincia» (hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL) tiene «53»: el diseño de "
     "la AEAT sólo admite 01 a 52 o 99."},
    // No province: "00", as the form fills a party without a postal code.
    {"347", 1, 7, "", 0,
     "La casilla «Provincia» (hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL) tiene «00»: el diseño de la "
     "AEAT sólo admite 01 a 52 o 99."},
    {"347", 31, 9, nullptr, 4, nullptr},
    {"347", 31, 9, nullptr, 5,
     "La casilla «Situación» (hoja 31, inmueble 1: 87654321X PEREZ MARTIN LUIS) tiene «5»: el diseño de la AEAT "
     "sólo admite 1, 2, 3 o 4."},
    {"347", 31, 9, nullptr, 0,
     "La casilla «Situación» (hoja 31, inmueble 1: 87654321X PEREZ MARTIN LUIS) está en blanco: el diseño de la "
     "AEAT sólo admite 1, 2, 3 o 4."},
    // The Spanish NIFs of the parties, with their control character: a DNI, a NIE, an entity's
    // (a digit for B, a letter for Q, either for G), the representative's and the tenant's.
    {"347", 1, 2, "12345678Z", 0, nullptr},
    {"347", 1, 2, "12345678A", 0,
     "La casilla «NIF declarado» (hoja 1, declarado 1: 12345678A DISTRIBUCIONES LEVANTE SL) tiene «12345678A», y "
     "su carácter de control ha de ser «Z»."},
    {"347", 1, 2, "X1234567L", 0, nullptr},
    {"347", 1, 2, "X1234567A", 0,
     "La casilla «NIF declarado» (hoja 1, declarado 1: X1234567A DISTRIBUCIONES LEVANTE SL) tiene «X1234567A», y "
     "su carácter de control ha de ser «L»."},
    {"347", 1, 2, "B46123456", 0,
     "La casilla «NIF declarado» (hoja 1, declarado 1: B46123456 DISTRIBUCIONES LEVANTE SL) tiene «B46123456», y "
     "su carácter de control ha de ser «1»."},
    {"347", 1, 2, "G12345674", 0, nullptr},
    {"347", 1, 2, "G1234567D", 0, nullptr},
    {"347", 1, 2, "G12345675", 0,
     "La casilla «NIF declarado» (hoja 1, declarado 1: G12345675 DISTRIBUCIONES LEVANTE SL) tiene «G12345675», y "
     "su carácter de control ha de ser «4» o «D»."},
    {"347", 1, 5, "K1234567L", 0, nullptr},
    {"347", 1, 5, "K1234567A", 0,
     "La casilla «NIF representante» (hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL) tiene «K1234567A», "
     "y su carácter de control ha de ser «L»."},
    {"347", 31, 4, "87654321A", 0,
     "La casilla «NIF arrendatario» (hoja 31, inmueble 1: 87654321A PEREZ MARTIN LUIS) tiene «87654321A», y su "
     "carácter de control ha de ser «X»."},
    {"347", 31, 5, "Y1234567X", 0, nullptr},
    {"347", 31, 5, "Y1234567A", 0,
     "La casilla «NIF representante» (hoja 31, inmueble 1: 87654321X PEREZ MARTIN LUIS) tiene «Y1234567A», y su "
     "carácter de control ha de ser «X»."},
    {"190", 1, 4, "11111111A", 0,
     "La casilla «NIF perceptor» (hoja 1, perceptor 1: 11111111A GIL ANA) tiene «11111111A», y su carácter de "
     "control ha de ser «H»."},
    {"180", 1, 2, "22222222A", 0,
     "La casilla «NIF perceptor» (hoja 1, perceptor 1: 22222222A ALQUILERES SOL SL) tiene «22222222A», y su "
     "carácter de control ha de ser «J»."},
    {"180", 1, 3, "Q2826000H", 0, nullptr},
    {"180", 1, 3, "Q28260008", 0,
     "La casilla «NIF representante» (hoja 1, perceptor 1: 22222222J ALQUILERES SOL SL) tiene «Q28260008», y su "
     "carácter de control ha de ser «H»."},
    // A NIF longer than the nine characters of its field is named, never cut to them.
    {"347", 1, 2, "B461234510", 0,
     "El declarado B461234510 DISTRIBUCIONES LEVANTE SL tiene un NIF de más de nueve caracteres."},
    {"347", 1, 5, "K1234567L0", 0,
     "El NIF «K1234567L0» del representante legal del declarado B46123451 DISTRIBUCIONES LEVANTE SL tiene más de "
     "nueve caracteres."},
    {"347", 31, 4, "187654321X", 0,
     "El arrendatario 187654321X PEREZ MARTIN LUIS tiene un NIF de más de nueve caracteres."},
    {"347", 0, 0, "B123456740", 0, "El NIF «B123456740» del declarante tiene más de nueve caracteres."},
    {"190", 1, 4, "111111111H", 0, "Perceptor GIL ANA (111111111H): el NIF tiene más de nueve caracteres."},
    {"190", 0, 0, "B123456740", 0, "El NIF «B123456740» del declarante tiene más de nueve caracteres."},
    {"180", 1, 2, "222222222J", 0, "El arrendador 222222222J ALQUILERES SOL SL tiene un NIF de más de nueve caracteres."},
    {"180", 1, 3, "Q2826000H0", 0,
     "El NIF «Q2826000H0» del representante legal del arrendador 22222222J ALQUILERES SOL SL tiene más de nueve "
     "caracteres."},
    {"180", 0, 0, "B123456740", 0, "El NIF «B123456740» del declarante tiene más de nueve caracteres."},
    // The declarant's own NIF, from the card (a DNI, an entity's), and the 349's legal representative.
    {"347", 0, 0, "12345678Z", 0, nullptr},
    {"347", 0, 0, "B12345678", 0,
     "La casilla «NIF declarante» (hoja 33) tiene «B12345678», y su carácter de control ha de ser «4»."},
    {"190", 0, 0, "B12345674", 0, nullptr},
    {"190", 0, 0, "12345678A", 0,
     "La casilla «NIF declarante» (hoja 35) tiene «12345678A», y su carácter de control ha de ser «Z»."},
    {"180", 0, 0, "B12345674", 0, nullptr},
    {"180", 0, 0, "X1234567A", 0,
     "La casilla «NIF declarante» (hoja 11) tiene «X1234567A», y su carácter de control ha de ser «L»."},
    {"349", 0, 0, "Q2826000H", 0, nullptr},
    {"349", 0, 0, "Q2826000A", 0,
     "La casilla «NIF declarante» (hoja 4) tiene «Q2826000A», y su carácter de control ha de ser «H»."},
    {"349", 4, 4, "12345678Z", 0, nullptr},
    {"349", 4, 4, "12345678A", 0,
     "La casilla «NIF del representante legal» (hoja 4) tiene «12345678A», y su carácter de control ha de ser «Z»."},
    // 349: an operator on page 1, a rectification on page 3 (from box 10).
    {"349", 1, 13, "I", 0, nullptr},
    {"349", 1, 13, "X", 0,
     "La clave de operación «X» del operador FR12345678901 SOCIETE GENERALE (hoja 1, fila 1) no es una de E, M, H, A, T, S o I."},
    {"349", 1, 10, "EL", 0, nullptr},
    {"349", 1, 10, "GR", 0,
     "El código de país «GR» del operador GR12345678901 SOCIETE GENERALE (hoja 1, fila 1) no es el de otro Estado miembro de la UE."},
    {"349", 3, 15, "4T", 0, nullptr},
    {"349", 3, 15, "12", 0, nullptr},
    {"349", 3, 15, "5T", 0,
     "La casilla «Período» (hoja 3, rectificación 1: DE987654321 MULLER GMBH) tiene «5T»: el diseño de la AEAT "
     "sólo admite 01 a 12, 1T, 2T, 3T, 4T o 0A."},
    {"349", 3, 15, "13", 0,
     "La casilla «Período» (hoja 3, rectificación 1: DE987654321 MULLER GMBH) tiene «13»: el diseño de la AEAT "
     "sólo admite 01 a 12, 1T, 2T, 3T, 4T o 0A."},
    {"349", 3, 15, "XX", 0,
     "La casilla «Período» (hoja 3, rectificación 1: DE987654321 MULLER GMBH) tiene «XX»: el diseño de la AEAT "
     "sólo admite 01 a 12, 1T, 2T, 3T, 4T o 0A."},
    // This year's fourth quarter, from a first quarter's declaration: not filed yet.
    {"349", 3, 14, "2016", 0,
     "La casilla «Período» (hoja 3, rectificación 1: DE987654321 MULLER GMBH) tiene «4T» de 2016, un período "
     "posterior al de la declaración, que aún no se ha presentado."},
    {"349", 3, 14, "1993", 0, nullptr},
    // A year that is no year: one sentence, saying what the box holds, not that it is blank.
    {"349", 3, 14, "ABCD", 0, "La casilla «Rectificación 1» de la hoja 3: «ABCD» no es un año de cuatro cifras"},
    {"349", 3, 14, "2017", 0,
     "La casilla «Ejercicio» (hoja 3, rectificación 1: DE987654321 MULLER GMBH) tiene «2017»: el diseño de la "
     "AEAT sólo admite 1993 a 2016."},
    // 190: perceptor 1 of page 1 (from box 4): key +4, subkey +5, province +3, disability +16.
    {"190", 1, 8, "A", 0, nullptr},
    {"190", 1, 8, "X", 0,
     "La casilla «Clave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «X»: el diseño de la AEAT sólo admite A, "
     "B, C, D, E, F, G, H, I, J, K o L."},
    {"190", 1, 8, "7", 0,
     "La casilla «Clave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «7»: el diseño de la AEAT sólo admite A, "
     "B, C, D, E, F, G, H, I, J, K o L."},
    {"190", 1, 8, "", 0,
     "La casilla «Clave» (hoja 1, perceptor 1: 11111111H GIL ANA) está en blanco: el diseño de la AEAT sólo "
     "admite A, B, C, D, E, F, G, H, I, J, K o L."},
    {"190", 1, 9, nullptr, 5,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «05»: con «Clave» A, el diseño de la "
     "AEAT sólo admite 00."},
    {"190", 1, 7, nullptr, 98, nullptr},
    {"190", 1, 7, nullptr, 0, nullptr},
    {"190", 1, 7, nullptr, 53,
     "La casilla «Provincia» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «53»: el diseño de la AEAT sólo "
     "admite 01 a 52 o 98 (el programa admite además 00, regla suya y no del diseño, para un perceptor sin "
     "código postal)."},
    // Movilidad and Vivienda, "1" or "0": a 2 is named, never written as a 1.
    {"190", 1, 23, nullptr, 1, nullptr},
    {"190", 1, 23, nullptr, 2,
     "La casilla «Movilidad» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «2»: el diseño de la AEAT sólo "
     "admite 0 o 1."},
    {"190", 1, 136, nullptr, 1, nullptr},
    {"190", 1, 136, nullptr, 2,
     "La casilla «Vivienda» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «2»: el diseño de la AEAT sólo "
     "admite 0 o 1."},
    {"190", 1, 20, nullptr, 3, nullptr},
    {"190", 1, 20, nullptr, 4,
     "La casilla «Discap.» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «4»: el diseño de la AEAT sólo admite "
     "0, 1, 2 o 3."},
    // 180: perceptor 1 of page 1 (boxes 2 to 29).
    {"180", 1, 6, nullptr, 2, nullptr},
    {"180", 1, 6, nullptr, 3,
     "La casilla «Modalidad» (hoja 1, perceptor 1: 22222222J ALQUILERES SOL SL) tiene «3»: el diseño de la AEAT "
     "sólo admite 1 o 2."},
    // An empty kind of rent is named, never written as a 1.
    {"180", 1, 6, nullptr, 0,
     "La casilla «Modalidad» (hoja 1, perceptor 1: 22222222J ALQUILERES SOL SL) está en blanco: el diseño de la "
     "AEAT sólo admite 1 o 2."},
    {"180", 1, 5, nullptr, 53,
     "La casilla «Provincia» (hoja 1, perceptor 1: 22222222J ALQUILERES SOL SL) tiene «53»: el diseño de la AEAT "
     "sólo admite 01 a 52."},
    {"180", 1, 11, nullptr, 2, nullptr},
    {"180", 1, 11, nullptr, 4,
     "La casilla «Situación» (hoja 1, perceptor 1: 22222222J ALQUILERES SOL SL) tiene «4»: el diseño de la AEAT "
     "sólo admite 1, 2 o 3."},
    {"180", 1, 28, "28", 0, nullptr},
    {"180", 1, 28, "60", 0,
     "La casilla «Cód. prov.» (hoja 1, perceptor 1: 22222222J ALQUILERES SOL SL) tiene «60»: el diseño de la "
     "AEAT sólo admite 01 a 52."},
    // Every premises of the 180 is in Spain: its province is never blank.
    {"180", 1, 28, "", 0,
     "La casilla «Cód. prov.» (hoja 1, perceptor 1: 22222222J ALQUILERES SOL SL) está en blanco: el diseño de la "
     "AEAT sólo admite 01 a 52."},
};

// Two subkeys that follow from the key, typed together.
struct CasoSubclave {
    const char* clave;
    double subclave;
    const char* error;
};
const CasoSubclave kSubclaves[] = {
    {"B", 1, nullptr},
    {"L", 25, nullptr},
    {"B", 0,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «00»: con «Clave» B, el diseño de la "
     "AEAT sólo admite 01, 02 o 03."},
    {"L", 99,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «99»: con «Clave» L, el diseño de la "
     "AEAT sólo admite 01 a 25."},
    // A subkey typed for each key that has none, none for each key that needs one.
    {"A", 1,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «01»: con «Clave» A, el diseño de la "
     "AEAT sólo admite 00."},
    {"C", 1,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «01»: con «Clave» C, el diseño de la "
     "AEAT sólo admite 00."},
    {"D", 2,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «02»: con «Clave» D, el diseño de la "
     "AEAT sólo admite 00."},
    {"J", 1,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «01»: con «Clave» J, el diseño de la "
     "AEAT sólo admite 00."},
    {"C", 0, nullptr},
    {"J", 0, nullptr},
    {"E", 0,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «00»: con «Clave» E, el diseño de la "
     "AEAT sólo admite 01, 02, 03 o 04."},
    {"F", 0,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «00»: con «Clave» F, el diseño de la "
     "AEAT sólo admite 01 o 02."},
    {"G", 0,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «00»: con «Clave» G, el diseño de la "
     "AEAT sólo admite 01, 02 o 03."},
    {"H", 0,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «00»: con «Clave» H, el diseño de la "
     "AEAT sólo admite 01, 02, 03 o 04."},
    {"I", 0,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «00»: con «Clave» I, el diseño de la "
     "AEAT sólo admite 01 o 02."},
    {"K", 0,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «00»: con «Clave» K, el diseño de la "
     "AEAT sólo admite 01, 02 o 03."},
    {"L", 0,
     "La casilla «Subclave» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «00»: con «Clave» L, el diseño de la "
     "AEAT sólo admite 01 a 25."},
};

// The design's rules between fields, each typed over a form fit to file: the boxes typed (a text,
// or a number when texto is nullptr) and the refusal naming the box, nullptr when the file is
// written.
struct Tecla {
    int hoja, casilla;
    const char* texto;
    double numero;
};
struct CasoRegla {
    const char* modelo;
    QList<Tecla> teclas;
    const char* error;
};

const char* const kDeclarado347 = "(hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL)";

const CasoRegla kReglas[] = {
    // Complementary or substitutive, one of the two, with the earlier declaration's number.
    {"347", {{33, 10, "C", 0}, {33, 12, "347", 0}, {33, 13, nullptr, 1234567890}}, nullptr},
    {"347", {{33, 10, "C", 0}, {33, 11, "S", 0}, {33, 12, "347", 0}, {33, 13, nullptr, 1234567890}},
     "La casilla «Sustitutiva» (hoja 33) está marcada junto a «Complementaria»: el diseño de la AEAT admite «uno "
     "de los dos campos»."},
    {"347", {{33, 10, "C", 0}},
     "La casilla «Complementaria» (hoja 33) está marcada sin el número de la declaración anterior, que el diseño "
     "de la AEAT pide con «C» o «S»."},
    {"347", {{33, 11, "S", 0}},
     "La casilla «Sustitutiva» (hoja 33) está marcada sin el número de la declaración anterior, que el diseño de "
     "la AEAT pide con «C» o «S»."},
    {"347", {{33, 12, "347", 0}, {33, 13, nullptr, 1234567890}},
     "La casilla «Nº declaración anterior» (hoja 33) tiene «3471234567890» sin «Complementaria» ni «Sustitutiva»: "
     "el diseño de la AEAT lo pide sólo con «C» o «S»."},
    {"180", {{11, 8, "S", 0}, {11, 9, "1801234567890", 0}}, nullptr},
    {"180", {{11, 7, "C", 0}}, nullptr},
    {"180", {{11, 7, "C", 0}, {11, 8, "S", 0}, {11, 9, "1801234567890", 0}},
     "La casilla «Sustitutiva» (hoja 11) está marcada junto a «Complementaria»: el diseño de la AEAT admite «uno "
     "de los dos campos»."},
    {"180", {{11, 8, "S", 0}},
     "La casilla «Sustitutiva» (hoja 11) está marcada sin el número identificativo de la declaración anterior, que "
     "el diseño de la AEAT pide con «S»."},
    {"180", {{11, 7, "C", 0}, {11, 9, "1801234567890", 0}},
     "La casilla «Nº identificativo de la declaración anterior» (hoja 11) tiene «1801234567890» sin «Sustitutiva»: "
     "el diseño de la AEAT lo admite «únicamente si se ha consignado \"S\"»."},
    {"349", {{4, 8, "X", 0}, {4, 10, "3490000000001", 0}}, nullptr},
    {"349", {{4, 8, "X", 0}, {4, 9, "X", 0}, {4, 10, "3490000000001", 0}},
     "La casilla «Sustitutiva» (hoja 4) está marcada junto a «Complementaria»: el diseño de la AEAT admite «uno "
     "de los dos campos»."},
    {"349", {{4, 8, "X", 0}},
     "La casilla «Complementaria» (hoja 4) está marcada sin el número identificativo de la declaración anterior, "
     "que el diseño de la AEAT pide con «C» o «S»."},
    // A rectification of a period of this year that ends after the one declared (1T).
    {"349", {{3, 14, "2016", 0}, {3, 15, "02", 0}}, nullptr},
    {"349", {{3, 14, "2016", 0}, {3, 15, "1T", 0}}, nullptr},
    {"349", {{3, 14, "2015", 0}, {3, 15, "3T", 0}}, nullptr},
    {"349", {{3, 14, "2016", 0}, {3, 15, "3T", 0}},
     "La casilla «Período» (hoja 3, rectificación 1: DE987654321 MULLER GMBH) tiene «3T» de 2016, un período "
     "posterior al de la declaración, que aún no se ha presentado."},
    {"349", {{3, 14, "2016", 0}, {3, 15, "04", 0}},
     "La casilla «Período» (hoja 3, rectificación 1: DE987654321 MULLER GMBH) tiene «04» de 2016, un período "
     "posterior al de la declaración, que aún no se ha presentado."},
    // The country of residence: a non-resident's (99), an ISO code other than Spain's.
    {"347", {{1, 8, "ES", 0}}, nullptr},
    {"347", {{1, 8, "FR", 0}},
     "La casilla «País» (hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL) tiene «FR»: el país sólo se "
     "consigna para un no residente (provincia 99)."},
    {"347", {{1, 7, "99", 0}, {1, 8, "US", 0}}, nullptr},
    {"347", {{1, 7, "99", 0}, {1, 8, "ES", 0}},
     "La casilla «País» (hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL) tiene «ES»: con «Provincia» "
     "99, el diseño de la AEAT sólo admite un código de país de la norma ISO 3166-1 que no sea ES."},
    {"347", {{1, 7, "99", 0}, {1, 8, "12", 0}},
     "La casilla «País» (hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL) tiene «12»: con «Provincia» "
     "99, el diseño de la AEAT sólo admite un código de país de la norma ISO 3166-1 que no sea ES."},
    {"347", {{1, 7, "99", 0}},
     "La casilla «País» (hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL) está en blanco: con "
     "«Provincia» 99, el diseño de la AEAT sólo admite un código de país de la norma ISO 3166-1 que no sea ES."},
    // The cash criterion: its amount only with its mark, and no quarters beside it.
    {"347", {{1, 12, "X", 0}, {1, 18, nullptr, 1000}, {1, 19, nullptr, 0}}, nullptr},
    {"347", {{1, 18, nullptr, 1000}},
     "La casilla «Importe anual criterio de caja» (hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL) tiene "
     "importe sin la marca «IVA de caja»: el diseño de la AEAT sólo lo consigna en las operaciones del criterio "
     "de caja."},
    {"347", {{1, 12, "X", 0}, {1, 18, nullptr, 1000}},
     "La casilla «1T» (hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL) tiene importe con la marca «IVA de "
     "caja»: el diseño de la AEAT deja los trimestres «sin contenido» en las operaciones del criterio de caja."},
    // The year of the cash only with a cash amount.
    {"347", {{1, 14, nullptr, 7000}, {1, 15, nullptr, 2014}}, nullptr},
    {"347", {{1, 15, nullptr, 2014}},
     "La casilla «Ejercicio» (hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL) tiene «2014» sin importe "
     "percibido en metálico: el diseño de la AEAT sólo lo pide con un cobro en metálico."},
    // A lessor's rent of business premises and the premises of its tenant.
    {"347", {{1, 10, "X", 0}, {31, 4, "B46123451", 0}}, nullptr},
    {"347", {{1, 10, "X", 0}, {1, 9, "A", 0}}, nullptr},
    {"347", {{1, 10, "X", 0}},
     "La casilla «Arrend. local» (hoja 1, declarado 1: B46123451 DISTRIBUCIONES LEVANTE SL) está marcada en una "
     "venta (clave B) sin el inmueble del arrendatario en las hojas 31 y 32: el diseño de la AEAT pide a los "
     "arrendadores el registro de inmueble."},
    // Premises in Spain are placed by their postal code or their province.
    {"347", {{31, 26, "", 0}, {31, 25, "46", 0}}, nullptr},
    {"347", {{31, 26, "", 0}, {31, 9, nullptr, 4}}, nullptr},
    {"347", {{31, 26, "", 0}},
     "La casilla «Cód. postal» (hoja 31, inmueble 1: 87654321X PEREZ MARTIN LUIS) está en blanco, y tampoco tiene "
     "provincia: un inmueble en España (situación 1, 2 o 3) lleva su código postal o su provincia."},
    {"347", {{31, 26, "", 0}, {31, 9, nullptr, 2}},
     "La casilla «Cód. postal» (hoja 31, inmueble 1: 87654321X PEREZ MARTIN LUIS) está en blanco, y tampoco tiene "
     "provincia: un inmueble en España (situación 1, 2 o 3) lleva su código postal o su provincia."},
    {"347", {{31, 26, "", 0}, {31, 9, nullptr, 3}},
     "La casilla «Cód. postal» (hoja 31, inmueble 1: 87654321X PEREZ MARTIN LUIS) está en blanco, y tampoco tiene "
     "provincia: un inmueble en España (situación 1, 2 o 3) lleva su código postal o su provincia."},
    // The 190's contract, for key A only: each value of its list and the blank with key A.
    {"190", {{1, 21, nullptr, 0}}, nullptr},
    {"190", {{1, 21, nullptr, 1}}, nullptr},
    {"190", {{1, 21, nullptr, 2}}, nullptr},
    {"190", {{1, 21, nullptr, 3}}, nullptr},
    {"190", {{1, 21, nullptr, 4}}, nullptr},
    {"190", {{1, 21, nullptr, 5}},
     "La casilla «Contrato» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «5»: con «Clave» A, el diseño de la "
     "AEAT sólo admite 0, 1, 2, 3, 4 o en blanco."},
    // Geographic mobility, for key A only.
    {"190", {{1, 23, nullptr, 1}}, nullptr},
    {"190", {{1, 8, "B", 0}, {1, 9, nullptr, 1}, {1, 23, nullptr, 0}}, nullptr},
    {"190", {{1, 8, "B", 0}, {1, 9, nullptr, 1}, {1, 23, nullptr, 1}},
     "La casilla «Movilidad» (hoja 1, perceptor 1: 11111111H GIL ANA) está marcada con una clave que no es la A: "
     "el diseño de la AEAT pide la movilidad geográfica «sólo clave A»."},
    {"190", {{1, 8, "B", 0}, {1, 9, nullptr, 1}, {1, 21, nullptr, 2}},
     "La casilla «Contrato» (hoja 1, perceptor 1: 11111111H GIL ANA) tiene «2» con una clave que no es la A: el "
     "diseño de la AEAT pide el contrato o relación «sólo clave A»."},
    // A contract refused as typed leaves its field blank, which the rule for the other keys admits.
    {"190", {{1, 8, "G", 0}, {1, 9, nullptr, 1}, {1, 21, nullptr, -1}},
     "Perceptor GIL ANA (11111111H), contrato o relación: el fichero no admite un número negativo."},
};

class ListasInformativas : public SalidaInformativa {
protected:
    // The model's form as a user fills it, fit to file: the declarant from the taxpayer's card.
    void Formulario(const QString& modelo, const char* nif = "B12345674") {
        contribuyente = ContribuyentePrueba(false);
        contribuyente.poner(QStringLiteral("Nif"), QString::fromLatin1(nif));
        contribuyente.poner(QStringLiteral("TelefonoContacto"), QStringLiteral("931234567"));
        contribuyente.poner(QStringLiteral("PersonaContacto"), QStringLiteral("NURIA PUIG"));
        impreso = ImpresoCargado();
        ASSERT_TRUE(CargarImpresoConstruido(impreso, modelo, modelo == u"349" ? periodo349 : QStringLiteral("A"),
                                            contribuyente));
        const auto texto = [&](int hoja, int casilla, const char* t) {
            impreso.campo(hoja, casilla).ValorAlfa = QString::fromUtf8(t);
        };
        const auto numero = [&](int hoja, int casilla, double n) { impreso.campo(hoja, casilla).ValorNume = n; };
        if (modelo == u"347") {
            texto(1, 2, "B46123451");
            texto(1, 6, "DISTRIBUCIONES LEVANTE SL");
            texto(1, 7, "46");
            texto(1, 9, "B");
            numero(1, 16, 3630);
            numero(1, 19, 3630);
            texto(31, 4, "87654321X");
            texto(31, 6, "PEREZ MARTIN LUIS");
            numero(31, 7, 5000);
            texto(31, 8, "9872023VH5797S0001WX");
            numero(31, 9, 1);
            texto(31, 11, "CALLE");
            texto(31, 21, "VALENCIA");
            texto(31, 26, "46001");
        } else if (modelo == u"349") {
            texto(1, 10, "FR");
            texto(1, 11, "12345678901");
            texto(1, 12, "SOCIETE GENERALE");
            texto(1, 13, "E");
            numero(1, 14, 12000);
            texto(3, 10, "DE");
            texto(3, 11, "987654321");
            texto(3, 12, "MÜLLER GMBH");
            texto(3, 13, "A");
            texto(3, 14, "2015");
            texto(3, 15, "4T");
            numero(3, 16, 900);
            numero(3, 17, 1000);
        } else if (modelo == u"190") {
            texto(1, 4, "11111111H");
            texto(1, 6, "GIL ANA");
            numero(1, 7, 8);
            texto(1, 8, "A");
            numero(1, 10, 20000);
            numero(1, 11, 3000);
        } else if (modelo == u"180") {
            texto(1, 2, "22222222J");
            texto(1, 4, "ALQUILERES SOL SL");
            numero(1, 5, 28);
            numero(1, 6, 1);
            numero(1, 7, 12000);
            numero(1, 8, 19);
            numero(1, 9, 2280);
            numero(1, 11, 3);
            texto(1, 28, "28");
        }
    }

    // The period a 349 is declared for, as the form window opens it.
    QString periodo349 = QStringLiteral("1");

    // A box typed: its text, or its number when texto is nullptr.
    void Teclear(int hoja, int casilla, const char* texto, double numero) {
        if (texto)
            impreso.campo(hoja, casilla).ValorAlfa = QString::fromUtf8(texto);
        else
            impreso.campo(hoja, casilla).ValorNume = numero;
    }

    // The output dialog's file of the loaded form: the notice of its end, or of its refusal
    // naming error; whether a file reached the destination.
    bool Grabar(const QString& modelo, const char* error) {
        const QString destino = dir.ruta(QStringLiteral("destino/fichero.") + modelo);
        QFile::remove(destino);
        Dialogos::Guion guion;
        ResponderSalida(guion, modelo, error);
        EntornoTelematico e = Entorno();
        const ResultadoTelematico r =
            PDFImprime32(Peticion(modelo, modelo == u"349" ? periodo349 : QStringLiteral("A"),
                                  QStringLiteral("fichero.") + modelo, QStringLiteral("destino/")),
                         e);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(r.terminado, error == nullptr) << r.errores.join(u'\n').toStdString();
        return QFile::exists(destino);
    }
};

TEST_F(ListasInformativas, CadaCampoCodificadoDentroOFueraDeSuLista) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(QStringLiteral("%1 hoja %2 casilla %3 «%4» %5")
                         .arg(QString::fromLatin1(c.modelo))
                         .arg(c.hoja)
                         .arg(c.casilla)
                         .arg(QString::fromUtf8(c.texto ? c.texto : ""))
                         .arg(c.numero)
                         .toStdString());
        const QString modelo = QString::fromLatin1(c.modelo);
        if (c.hoja == 0) {
            Formulario(modelo, c.texto);
        } else {
            Formulario(modelo);
            Teclear(c.hoja, c.casilla, c.texto, c.numero);
        }
        EXPECT_EQ(Grabar(modelo, c.error), c.error == nullptr);
    }
}

TEST_F(ListasInformativas, LaSubclaveSegunLaClave) {
    for (const CasoSubclave& c : kSubclaves) {
        SCOPED_TRACE(QStringLiteral("%1%2").arg(QString::fromLatin1(c.clave)).arg(c.subclave).toStdString());
        Formulario(QStringLiteral("190"));
        impreso.campo(1, 8).ValorAlfa = QString::fromLatin1(c.clave);
        impreso.campo(1, 9).ValorNume = c.subclave;
        EXPECT_EQ(Grabar(QStringLiteral("190"), c.error), c.error == nullptr);
    }
}

TEST_F(ListasInformativas, LasReglasEntreCampos) {
    for (const CasoRegla& c : kReglas) {
        QStringList tecleado;
        for (const Tecla& t : c.teclas)
            tecleado << QStringLiteral("%1/%2 «%3»").arg(t.hoja).arg(t.casilla).arg(t.texto ? QString::fromUtf8(t.texto) : QString::number(t.numero));
        SCOPED_TRACE(QString(QString::fromLatin1(c.modelo) + u' ' + tecleado.join(u", ")).toStdString());
        const QString modelo = QString::fromLatin1(c.modelo);
        Formulario(modelo);
        for (const Tecla& t : c.teclas) Teclear(t.hoja, t.casilla, t.texto, t.numero);
        EXPECT_EQ(Grabar(modelo, c.error), c.error == nullptr);
    }
}

// Every refusal of one file in one notice, each line naming its box: a key and a mark both wrong
// are named together, not one per try.
TEST_F(ListasInformativas, TodasLasNegativasEnUnAviso) {
    Formulario(QStringLiteral("347"));
    impreso.campo(1, 9).ValorAlfa = QStringLiteral("X");
    impreso.campo(1, 11).ValorAlfa = QStringLiteral("N");
    impreso.campo(33, 10).ValorAlfa = QStringLiteral("C");
    impreso.campo(33, 11).ValorAlfa = QStringLiteral("S");
    const QString errores = QStringList{
        QStringLiteral("La casilla «Seguro» del declarado 1 de la hoja 1 tiene «N»: se marca con «X» o se deja en "
                       "blanco."),
        QStringLiteral("La casilla «Sustitutiva» (hoja 33) está marcada junto a «Complementaria»: el diseño de la "
                       "AEAT admite «uno de los dos campos»."),
        QStringLiteral("La casilla «Complementaria» (hoja 33) está marcada sin el número de la declaración anterior, "
                       "que el diseño de la AEAT pide con «C» o «S»."),
        QStringLiteral("La casilla «Sustitutiva» (hoja 33) está marcada sin el número de la declaración anterior, que "
                       "el diseño de la AEAT pide con «C» o «S»."),
        QStringLiteral("La casilla «Clave» %1 tiene «X»: el diseño de la AEAT sólo admite A, B, C, D, E, F o G.")
            .arg(QString::fromLatin1(kDeclarado347))}
        .join(u'\n');
    EXPECT_FALSE(Grabar(QStringLiteral("347"), errores.toUtf8().constData()));
}

// Every model's lists read whole: a line the check could not read would leave its field
// unchecked.
TEST(ListasDiseno, SeLeenEnteras) {
    EXPECT_EQ(ModelosConListas(), (QStringList{QStringLiteral("111"), QStringLiteral("115"), QStringLiteral("130"),
                                               QStringLiteral("180"), QStringLiteral("190"), QStringLiteral("303"),
                                               QStringLiteral("340"), QStringLiteral("347"), QStringLiteral("349"),
                                               QStringLiteral("390")}));
    for (const QString& modelo : ModelosConListas()) EXPECT_EQ(FallosListasDiseno(modelo), QStringList()) << modelo.toStdString();
    EXPECT_EQ(ListaDiseno(QStringLiteral("347"), QStringLiteral("provincias")).size(), 52);
    EXPECT_EQ(ListaDiseno(QStringLiteral("349"), QStringLiteral("paises")).size(), 27);
    // The ISO countries the program ships, Spain left out for a non-resident.
    const QStringList extranjeros = ListaDiseno(QStringLiteral("347"), QStringLiteral("extranjeros"));
    EXPECT_EQ(extranjeros.size(), 248);
    EXPECT_FALSE(extranjeros.contains(QStringLiteral("ES")));
    for (const char* pais : {"AD", "AE", "FR", "US", "ZW"}) EXPECT_TRUE(extranjeros.contains(QString::fromLatin1(pais))) << pais;
}

// Every field a list checks is one of its design's, at the design's position and of its length.
TEST(ListasDiseno, CadaCampoEsElDeSuDiseno) {
    for (const QString& modelo : ModelosConListas())
        for (const CampoConLista& c : CamposConLista(modelo)) {
            SCOPED_TRACE(QString(c.diseno + u' ' + QString::number(c.posicion)).toStdString());
            const QList<QStringList> filas = LeerCsv(Fixture(QStringLiteral("forms/aeat/") + c.diseno + u".csv")).filas;
            ASSERT_FALSE(filas.isEmpty());
            EXPECT_TRUE(std::any_of(filas.cbegin(), filas.cend(), [&](const QStringList& f) {
                return f[4].toInt() == c.posicion && f[5].toInt() == c.longitud;
            }));
        }
}

// A rectification of a period of this year is refused when that period ends after the one
// declared, which is not filed yet: for every period a 349 is declared for and every period a
// rectification names.
TEST_F(ListasInformativas, RectificacionDeUnPeriodoPosterior) {
    // The month a period ends in, as the form window opens it ("1" the first quarter, "A" the
    // year) or as a rectification names it ("1T", "0A").
    const auto fin = [](const QString& periodo) {
        if (periodo == u"A" || periodo == u"0A") return 12;
        if (periodo.size() == 2 && periodo.endsWith(u'T')) return 3 * periodo.left(1).toInt();
        if (periodo.size() == 1) return 3 * periodo.toInt();
        return periodo.toInt();
    };
    QStringList declarados, rectificados;
    for (int m = 1; m <= 12; ++m) {
        declarados << QStringLiteral("%1").arg(m, 2, 10, QChar(u'0'));
        rectificados << declarados.back();
    }
    for (int t = 1; t <= 4; ++t) {
        declarados << QString::number(t);
        rectificados << QString::number(t) + u'T';
    }
    declarados << QStringLiteral("A");
    rectificados << QStringLiteral("0A");
    for (const QString& declarado : declarados) {
        for (const QString& rectificado : rectificados) {
            SCOPED_TRACE(QString(declarado + QStringLiteral(" rectifica ") + rectificado).toStdString());
            periodo349 = declarado;
            Formulario(QStringLiteral("349"));
            Teclear(3, 14, "2016", 0);
            Teclear(3, 15, rectificado.toLatin1().constData(), 0);
            const QByteArray error =
                QStringLiteral("La casilla «Período» (hoja 3, rectificación 1: DE987654321 MULLER GMBH) tiene «%1» de "
                               "2016, un período posterior al de la declaración, que aún no se ha presentado.")
                    .arg(rectificado)
                    .toUtf8();
            const bool posterior = fin(rectificado) > fin(declarado);
            EXPECT_EQ(Grabar(QStringLiteral("349"), posterior ? error.constData() : nullptr), !posterior);
        }
    }
}

} // namespace
} // namespace listas_informativas
