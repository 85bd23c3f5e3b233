#pragma once

#include "platform/text/importe.h"

#include <QString>
#include <QStringList>
#include <array>

// The holidays and rest days of a business over the fiscal year, and the share of a period's
// income that falls on each weekday: what the calendar window edits, without the window.

// A day of the year's calendar, marked or not. The holiday list is the text kept with the
// taxpayer: day and month of two digits each followed by ",", in date order ("0101,2512,"); a
// list with no day is "," (an empty text being a list never kept).
class FiestasCalendario {
public:
    // An empty list (none ever kept) marks every Sunday of the year.
    explicit FiestasCalendario(const QString& lista = QString());

    // Items that are no date of the year (a day or month out of range, letters) are left out.
    void cargar(const QString& lista);
    // The list of the marked days, in date order; "," when no day is marked.
    QString texto() const;

    bool marcado(int dia, int mes) const;
    void marcar(int dia, int mes, bool marca);
    void alternar(int dia, int mes) { marcar(dia, mes, !marcado(dia, mes)); }

private:
    // Indexed by day 0 to 31 and month 0 to 12, as the list may name them.
    std::array<std::array<bool, 13>, 32> marcas_{};
};

// The upper-case name of a month, "ENERO" to "DICIEMBRE"; empty for any other number.
QString NombreMes(int mes);

// Where a day of the year's month sits in its grid: columns Monday (0) to Sunday (6), a new row
// after every Sunday.
struct CasillaDia {
    int columna;
    int fila;
    friend bool operator==(const CasillaDia&, const CasillaDia&) = default;
};
CasillaDia PosicionDia(int mes, int dia);
// The days of a month of the fiscal year.
int DiasMesCalendario(int mes);

// The seven weekday percentages, Monday first, to the cent as their fields show them; an empty
// or unreadable field counts 0.
std::array<Importe, 7> LeerPorcentajes(const QStringList& textos);

enum class FalloPorcentajes { Ninguno, Cero, Negativo, NoCien };
// The percentages must add up to exactly 100, none below 0.
FalloPorcentajes ValidarPorcentajes(const std::array<Importe, 7>& porcentajes);
// The notice for a fault; empty for none.
QString MensajePorcentajes(FalloPorcentajes fallo);
