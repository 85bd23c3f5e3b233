#pragma once

#include "platform/text/cantidad_exacta.h"
#include "platform/text/importe.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The quota computations of the simplified VAT card (IVA) and of the IGIC card, over the texts
// of the card's fields. The two cards differ in a few rules, named by the tax. Blank fields count
// as 0; a text that is not a number raises the runtime's type mismatch (13), an amount too large
// its overflow (6); the fields written before the error keep their new texts.

enum class Impuesto { IVA, IGIC };

// The card's fields by number.
enum CampoActividadIva : int {
    kIvaTipoActividad = 0,
    kIvaEpigrafe = 1,
    kIvaDescripcion = 2,
    kIvaRegimen = 7,
    kIvaPorcentajeMinimo = 8,
    kIvaIndiceAgricola = 9,
    kIvaIndiceTemporada = 10,
    kIvaDiasTemporada = 11,
    kIvaUnidad1 = 12,
    kIvaLoteria1 = 19,
    kIvaIngresos1 = 23,
    kIvaDias1 = 27,
    kIvaCuota1 = 31,
    kIvaDefinicion1 = 35,
    kIvaPrecio1 = 42,
    kIvaRendimiento1 = 49,
    kIvaRendimientoPrevio = 56,
    kIvaPorcentajeTrimestre = 57,
    kIvaUnidadRegularizada1 = 58,
    kIvaCuotaMinima = 65,
    kIvaCuotaDevengada = 66,
    kIvaCuotaSoportada = 67,
    kIvaCuotaDerivada = 68,
    kIvaCuotaDevengadaLoterias = 69,
    kIvaPor1Devengada = 70,
    kIvaResultado = 71,
    kIvaCuotaOtrosPaises = 72,
    kIvaIndiceAgricola12T = 73,
    kIvaCuotaDevengadaAgr1 = 83,
    kCamposIva = 86,
};

// The rate of the lottery sales added to the quarters, and to the regularisation's lottery quota:
// 21 % of VAT, 7 % of IGIC.
Importe TasaLoterias(Impuesto impuesto);

// CalRdtoAct: the quota of module row n (units field 12 to 18) and the annual accrued quota.
void CalRdtoAct(QStringList& campos, int campo, Impuesto impuesto);
// CalRdtoActAgr: the four quarterly quotas of an activity under the simplified regime.
void CalRdtoActAgr(QStringList& campos, Impuesto impuesto);
// An agricultural activity's quarter in the simplified regime: the accrued quota, the quarter's
// income × the activity's index of accrued quota, and the instalment, that × the quarter's
// percentage, each rounded once to the cent. The index is a share of the income, not a correction:
// a blank index is none and nothing accrues, as in the year's regularisation. The card and the
// accumulation of the entries both compute the quarter here.
struct CuotasTrimestreAgrario {
    Importe devengada;
    Importe cuota;
};
CuotasTrimestreAgrario CalcularTrimestreAgrario(Importe ingresos, const CantidadExacta& indice,
                                                Importe porcentajeTrimestre);
// CalRdtoAgrAgr: the agricultural quota of the quarter of income field n (23 to 26), then the
// fourth quarter as the rest of the derived quota.
void CalRdtoAgrAgr(QStringList& campos, int campo, Impuesto impuesto);
// The fourth quarter of an agricultural activity in the simplified regime: the year's derived
// quota, once its regularisation has given one, less what the first three quarters paid; none
// before. The card and the accumulation of the entries both write it from here.
Importe CuotaCuartoTrimestreAgraria(Importe derivada, Importe cuota1, Importe cuota2, Importe cuota3);

// The card's derived figures for an activity of type code tipo under regime code regimen: for an
// activity under the simplified regime (type "E", regime "S") the module rows, the annual accrued
// quota and the four quarters; for an agricultural simplified activity (type "A", regime "S") the
// four quarters and, on the VAT card, the accrued quotas of quarters 1 to 3. None for any other
// activity.
QList<int> CamposDerivadosIva(const QString& tipo, const QString& regimen, Impuesto impuesto);
// Every derived figure of the card computed from the card's other fields as shown; the answer is
// the card with those figures written. Throws the runtime's errors (a text that is not a number,
// an overflow).
QStringList CifrasActividadIva(const QStringList& campos, const QString& tipo,
                               const QString& regimen, Impuesto impuesto);

// The legal row of an epigraph (LegalIVA or the legal IGIC table); a Null column is 0.
struct FilaLegalIva {
    QString descripcion;
    std::array<QString, 7> modulos;
    std::array<Importe, 7> precios;
    double porTrimestre = 0;
    double porMinimo = 0;
    double porAgraria = 0;
    double exceso = 0;
};

// PresentarEpigrafe: the legal row into the card. simplificada: type "E" under regime "S";
// tipo: the activity type code.
void PresentarEpigrafeIva(QStringList& campos, const FilaLegalIva& fila, bool simplificada,
                          const QString& tipo, Impuesto impuesto);

// ---------------------------------------------------------------------------------------------
// The year-end regularisation (Regula, RegulaIGIC): fields 0 to 22 of the dialog.

enum CampoRegula : int {
    kRegHorasMas19 = 0,
    kRegHorasMenos19 = 1,
    kRegAprendiz = 2,
    kRegTitular = 3,
    kRegConyuge = 4,
    kRegCantidad1 = 6,
    kRegHorasConvenio = 12,
    kRegUnidad1 = 13,
    kRegLoterias = 20,
    kRegCorrientes = 21,
    kRegOtrosPaises = 22,
    kCamposRegula = 23,
};

// The units of personnel and of the three other modules (CalculaHoras), each cut to two
// decimals.
struct UnidadesHoras {
    Importe asalariados;  // 19 or more
    Importe menores;      // under 19, at 60 %
    Importe aprendices;   // at 60 %
    Importe titular;
    Importe conyuge;
    Importe personal;     // the five together
    std::array<Importe, 3> otros;
};
// The spouse's units are halved as ConyugeAMitad says, from the salaried units (A + M + P) of
// this same run.
UnidadesHoras CalculaHoras(const QStringList& campos);

// What the settlement reads besides the dialog's fields: the card's quotas per unit, season
// index and minimum percentage, as their texts.
struct DatosCuotas {
    std::array<QString, 7> precios;
    QString indiceTemporada;
    QString porcentajeMinimo;
};
struct CuotasRegula {
    std::array<std::optional<Importe>, 7> filas; // nothing where the units are blank
    Importe devengada;
    Importe unoPorCiento;
    Importe resultado;
    Importe minima;
    Importe derivada;
};
CuotasRegula CalculaCuotas(const QStringList& campos, const DatosCuotas& datos,
                           Impuesto impuesto);

// The lottery quota proposed at the first opening, from the card's lottery sales of the four
// quarters.
Importe CuotaLoteriasInicial(const QStringList& tarjeta, Impuesto impuesto);
