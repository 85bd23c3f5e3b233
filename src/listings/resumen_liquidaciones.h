#pragma once

#include "platform/text/importe.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <span>

// The settlements summary of a taxpayer: for each quarterly model, what the stored form of each
// quarter says of its result, and whether each yearly informative return was made. Read from the
// stored forms (Liquidaciones, and the model 184's own tables), never from the entries.

// A quarterly model of the summary and the box of its stored form that holds the result. The
// boxes are the forms' own (data/forms/, their "fija" lines), read by number.
struct ModeloResumen {
    const char* modelo; // as the form is stored: "110" is model 111
    const char* titulo; // the row's caption
    const char* grupo;  // the tax it belongs to, as the page heads it
    int hoja;
    int casilla;
    bool socios; // a civil partnership's is the sum of its partners' forms
};
std::span<const ModeloResumen> ModelosResumen();

// The yearly informative returns whose filing the summary marks, as stored ("180" ...).
QStringList DeclaracionesInformativas();

// What one quarter of a model reads.
struct ValorTrimestre {
    enum class Estado { NoRealizado, SinActividad, Importe };
    Estado estado = Estado::NoRealizado;
    Importe importe;
    // Of a monthly filer: a month of the quarter has no stored form, the sum is of the others.
    bool faltaMes = false;
    // A partnership's total, written as a plain number ("1234,5").
    bool suma = false;

    // "No realizado", "Sin actividad", or the amount ("#,##0.00"); " *" after it when a month is
    // missing.
    QString texto() const;
    bool operator==(const ValorTrimestre&) const = default;
};
using ValoresTrimestres = std::array<ValorTrimestre, 4>;

// The footnote of the quarters marked "*".
extern const QString kNotaMesFalta;

// The four quarters from the stored result by period ("1" to "4", "01" to "12"; the amount of a
// Null box is zero). A stored quarter reads its result: zero is "Sin actividad". A quarter without
// its own form but with months of it stored is the sum of those months, marked when one of the
// three is missing. Nothing stored is "No realizado".
ValoresTrimestres ValoresDePeriodos(const QHash<QString, Importe>& resultados);

// The quarters of a civil partnership from its partners': the sum of the partners' amounts when
// one has an amount; "Sin actividad" when every partner filed without activity; else "No
// realizado".
ValoresTrimestres TotalesSocios(const QList<ValoresTrimestres>& socios);

struct SocioResumen {
    QString nif;
    QString nombre;
    ValoresTrimestres valores;
};

struct FilaResumen {
    const ModeloResumen* modelo = nullptr;
    ValoresTrimestres valores;
    // A civil partnership's partners, in the order they were entered; empty otherwise.
    QList<SocioResumen> socios;
    // The partners' detail is shown: some quarter is not "No realizado".
    bool detalle = false;
};

struct InformativaResumen {
    QString modelo;
    bool realizada = false;
};

struct ResumenLiquidaciones {
    QString codigo;
    QString nif;
    QString nombre;
    QList<FilaResumen> filas; // in the order of ModelosResumen()
    QList<InformativaResumen> informativas;

    // The row whose partners the page details: the last one that has its detail.
    const FilaResumen* filaDetalle() const;
    // Whether any quarter is marked for a missing month.
    bool faltanMeses() const;
};

// Reads the summary of a taxpayer; nothing when there is no taxpayer of that code. Every key
// reaches the database as a bound parameter. Database errors are raised.
std::optional<ResumenLiquidaciones> LeerResumenLiquidaciones(const QString& codigo);
