#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The correction indices proposed for an objective-estimation activity from its previous data
// (the dialog ModulosEmpreIndices): start of activity, small business, season and the special
// index of a few epigraphs.

// The eight texts of the previous data, in the order of their columns.
enum EntradaDatosPrevios {
    kAnoInicioActividad = 0,
    kNumeroPersonas,
    kCeutaMelilla,
    kLocal,
    kNumeroVehiculos,
    kCapacidadCarga,
    kHabitantesMunicipio,
    kNumeroBateas,
    kEntradasDatosPrevios,
};

// The reset values of a new card: "0", "0", "No", "Sí", "0", "No", "0", "0".
QStringList DatosPreviosIniciales();

struct EntradaIndices {
    QStringList datosPrevios; // kEntradasDatosPrevios texts
    QString epigrafe;         // the card's field 0
    QString diasTemporada;    // the card's field 39
    QString discapacidad;     // the taxpayer's disability degree in percent
    QString sociedadCivil;    // the taxpayer's "Sí" or "No"
};

struct ResultadoIndices {
    // Card field and its new text, in the order written; 38, 41, 42 and 43 make the card
    // recompute, 40 does not.
    QList<QPair<int, QString>> escritos;
    // Non-zero when a value could not be read: the writes before it stand.
    long numeroError = 0;
    QString descripcionError;
};

// calcularIndices. Indices are written as the number-to-text conversion gives them ("0,8", "1,35",
// "0", "1").
ResultadoIndices CalcularIndices(const EntradaIndices& entrada);
