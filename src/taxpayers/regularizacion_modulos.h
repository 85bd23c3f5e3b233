#pragma once

#include "taxpayers/calculo_modulos.h"

#include <QString>
#include <QStringList>
#include <optional>

// The year-end regularisation of an objective-estimation activity (the window RegulaModulos),
// over the texts of its fields Cmp(0) to Cmp(27) and of the card ModulosEmpre behind it: staff
// hours turned into units, the regularised module yields and the year's reduced net yield.

inline constexpr int kCamposRegulaModulos = 28;
inline constexpr int kEtiquetasRegulaModulos = 32; // the labels LbImp(0) to LbImp(31)

// The window's fields, by number.
enum CampoRegulaModulos : int {
    kHorasMas19 = 0,
    kHorasMenos19 = 1,
    kHorasAprendiz = 2,
    kHorasTitular = 3,
    kHorasConyuge = 4,
    kCantidad1 = 6, // quantity and days of the three other-module lines: 6-7, 8-9, 10-11
    kHorasConvenio = 12,
    kUnidadRegularizada1 = 13, // to 19
    kRdtoIrregular = 20,
    kRegIndiceEspecial = 23,
    kRegIndicePequena = 24,
    kRegIndiceTemporada = 25,
    kRegIndiceInicio = 27,
};

// The labels LbImp(n), by number.
enum EtiquetaRegulaModulos : int {
    kUnidadesAsalariadas = 0,
    kUnidadesNoAsalariadas = 1,
    kUnidadesOtros1 = 2, // to 4
    kPrecioModulo1 = 5,  // to 11: the card's yield per unit
    kRdtoModulo1 = 12,   // to 18
    kRdtoNetoPrevio = 19,
    kIncentivoEmpleo = 20,
    kIncentivoInversion = 21,
    kRdtoMinorado = 22,
    kExcesoTarjeta = 26,
    kRdtoNetoModulos = 28,
    kReduccionGeneral = 29,
    kRdtoNetoActividad = 30,
    kRdtoNetoReducido = 31,
};

// CalculaHoras: the salaried and non-salaried staff units and the units of the three other-module
// lines, into the labels 0 to 4, counted as ConyugeAMitad and kPorcentajeMenoresYAprendices say,
// from the salaried units of this same computation.
struct ResultadoRegulacion {
    QStringList etiquetas; // LbImp(0) to LbImp(31) after the run
    FalloCalculo fallo = FalloCalculo::Ninguno;
    long numeroError = 0;
    QString mensaje; // what to show for a fault, empty when none
};

ResultadoRegulacion CalculaHoras(const QStringList& campos, const QStringList& etiquetas);

// calculaMod and Calculo: the regularised module yields and the year's net yield, from the
// window's fields, the labels as they stand (the card's yields per unit in 5 to 11, its
// investment incentive in 21 and its excess index in 26), the card's epigraph and the legal row
// of that epigraph, read for this run. Without a legal row nothing is written.
ResultadoRegulacion CalculoRegulacion(const QStringList& campos, const QStringList& etiquetas,
                                      const QString& epigrafe,
                                      const std::optional<FilaLegalModulos>& filaLegal);
