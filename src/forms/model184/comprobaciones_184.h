#pragma once

// What the model 184 window computes and checks on the texts of a page's boxes, without the
// window: the computed boxes, the checks before a page is saved, the lists of keys shown beside
// the coded boxes and the epigraph group of an activity type.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The texts of a page's boxes by box number; a box not given is empty.
using Textos184 = QHash<int, QString>;

// A box the window computes: the first operand plus the second (when there is one) minus the
// last. 161 to 166 are one box minus another, 134 is 131 plus 132 minus 133.
struct CasillaCalculada184 {
    int casilla;
    int suma;  // -1 when the box is a plain difference
    int minuendo;
    int sustraendo;
};
const QList<CasillaCalculada184>& CasillasCalculadas184();
// The computed box a change of this box recomputes; -1 for none.
int CalculadaPor184(int casilla);
// The computed value as the box shows it ("#,##0.00"); an operand that is no number counts 0.
QString CalcularCasilla184(const CasillaCalculada184& c, const Textos184& textos);
// Whether an amount box's text is a number below zero: it is painted red.
bool ImporteNegativo184(const QString& texto);

// A date typed in a box (the cover's date of signature), as the checks read it: day, month and
// optionally year, separated by "-", "/" or "."; nothing for a blank or impossible date. What is
// filled from the date reads it here too.
std::optional<QDate> LeerFecha184(const QString& texto, int anyo = 2016);

// One failed check: the box the focus goes to and the line listed.
struct Fallo184 {
    int casilla;
    QString linea;
};
// The checks of a page (0 to 3) in their order; empty when there is nothing to report.
QList<Fallo184> ValidarHoja184(int hoja, const Textos184& textos, int anyo = 2016);
// Why the value typed in a percentage box cannot stand, in the words of the page's check: empty
// while it lies between 0 and 100, and for every other box.
QString PorcentajeFuera184(int casilla, const QString& texto);
// The information box's text: "Verificar los siguientes datos:", two carriage returns, and each
// line ended by one.
QString TextoValidaciones184(const QList<Fallo184>& fallos);

// The list of keys shown beside a box, a single line break for a box without one.
QString ListaDeAyuda184(int casilla);
// The epigraph group of an activity-type key: "1" or "3" give 1, "5" 2, "2" 3, "4" 4, else 0.
int GrupoActividad184(const QString& tipo);
