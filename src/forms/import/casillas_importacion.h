#pragma once

#include "platform/text/importe.h"

#include <QString>
#include <QStringList>

class ImpresoCargado;

// The boxes an import writes, by page and box number. A box the page does not define is never
// written: the write raises an error, so that no other box of the page is overwritten.
class CasillasImportacion {
public:
    explicit CasillasImportacion(ImpresoCargado& impreso) : impreso_(impreso) {}

    void numero(int hoja, int casilla, double valor);
    void numero(int hoja, int casilla, Importe valor) { numero(hoja, casilla, valor.aDouble()); }
    void texto(int hoja, int casilla, const QString& valor);
    double valor(int hoja, int casilla) const;
    QString textoDe(int hoja, int casilla) const;
    // The fixed mark: the recalculation keeps an imported value where the box's definition would
    // otherwise compute it.
    void fijar(int hoja, int casilla);
    bool existe(int hoja, int casilla) const;
    // Whether the user or an import put anything in the box: a text other than blanks, a number
    // other than zero. A box the page does not define holds nothing.
    bool escrita(int hoja, int casilla) const;
    // Whether any box from desde to hasta, both included, holds anything.
    bool algunaEscrita(int hoja, int desde, int hasta) const;

    ImpresoCargado& impreso() { return impreso_; }

private:
    void comprobar(int hoja, int casilla) const;
    ImpresoCargado& impreso_;
};

// A mark box read for a file: its letter (either case) or nothing. Any other text is never taken
// for the mark: it is named in errores, the box as the form shows it ("La casilla «Seguro» del
// declarado 1 de la hoja 1").
bool MarcaCasilla(const QString& texto, QChar letra, const QString& casilla, QStringList& errores);
