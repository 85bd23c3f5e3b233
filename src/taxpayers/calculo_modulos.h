#pragma once

#include "platform/text/importe.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The yield computation of an objective-estimation activity (the card ModulosEmpre), over the
// texts of the card's fields Cmp(0) to Cmp(72): module yields, employment incentive, correction
// indices, net yield by modules and the four quarterly instalments of model 131.

inline constexpr int kCamposModulosEmpre = 73;

// The runtime's error for a text that is not a number where one is read.
inline constexpr long kErrorNoCoincidenTipos = 13;

// The card's fields that the computations read or write, by number.
enum CampoModulosEmpre : int {
    kEpigrafe = 0,
    kCodigoPostal = 3,
    kUnidad1 = 6,
    kUnidad2 = 7,
    kPrecio1 = 20,
    kPrecio2 = 21,
    kRendimiento1 = 27,
    kRendimientoPrevio = 34,
    kPersonasEjercicioAnterior = 35,
    kIncentivosEmpleo = 36,
    kIncentivosInversion = 37,
    kIndiceEspecial = 38,
    kDiasTemporada = 39,
    kExceso = 40,
    kIndicePequenaDimension = 41,
    kIndiceTemporada = 42,
    kIndiceInicioActividad = 43,
    kDiasTrimestre1 = 44,
    kNetoTrimestre1 = 48,
    kCuotaTrimestre1 = 52,
};

// The employment coefficient of a staff count, by brackets: 0.10 for the first person, 0.15 up
// to 3, 0.20 up to 5, 0.25 up to 8, 0.30 above; each product held as money. 0 and negative
// counts are answered unchanged.
Importe CoeficienteEmpleo(Importe personal);

// A field's text as money: blank is 0, a negative amount is read as such, anything else not a
// number is the runtime's type mismatch.
Importe ImporteModulos(const QString& texto);

enum class FalloCalculo {
    Ninguno,
    // The legal table has no row for the card's epigraph: nothing was written.
    EpigrafeInexistente,
    // A value or a result too large for money: the fields written before it keep their values.
    Desbordamiento,
    // Any other error (a field that is not a number): for the error reporter.
    Otro,
};

struct ResultadoCalculo {
    QStringList campos;   // the card's fields after the run
    QList<int> escritos;  // the fields written, in order, each once
    QString excesoLegal;  // the legal threshold read (ExcesoLegal)
    QString rdtoNetoModulos; // the net yield by modules (RdtoNetoModulos)
    FalloCalculo fallo = FalloCalculo::Ninguno;
    long numeroError = 0;
    QString mensaje; // what to show for a fault, empty when none
};

// What the computation reads of the row of LegalModulos of the card's epigraph.
struct FilaLegalModulos {
    // The yield threshold of the excess index; nothing (a Null column) for an activity that the
    // excess index does not reach, as the taxi's.
    std::optional<Importe> exceso;
};

// Calculo: the whole computation for the card's fields, started by a change of campoCambiado
// (36, a typed employment incentive, is kept; any other field recomputes it). filaLegal is
// nothing when the legal table has no row for the card's epigraph; ceutaMelilla is the card's
// box "Actividad en Ceuta o Melilla". A run that cannot complete (no legal row, an overflow, a
// field that is not a number) leaves every figure it would have given at 0 and no net yield or
// threshold: nothing stays from an earlier input.
ResultadoCalculo Calculo(const QStringList& campos, int campoCambiado,
                         const std::optional<FilaLegalModulos>& filaLegal, bool ceutaMelilla);

// The yield of module i (units field 6 to 12): units × amount per unit into field i + 21, and the
// net prior yield (field 34) as the sum of fields 27 to 33. Throws the runtime's errors.
void CalRdtoModulo(QStringList& campos, int campo);
