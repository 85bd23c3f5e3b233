#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class VentanaFichero;

// What a card needs to show the figures of its inputs: how many fields it has, which are its
// derived figures and what each holds when the computation cannot complete, and the computation
// itself over the fields' texts (it returns the card with its figures written, or throws
// ErrorSistema).
struct CifrasDeTarjeta {
    int campos = 0;
    std::function<bool(int)> derivado;
    std::function<QString(int)> anulado;
    std::function<QStringList(const QStringList&)> calculo;
    QString procedimiento; // named to the error reporter
};

// Runs the card's computation over what it shows and writes every derived figure that differs
// from the one shown, without starting the card's own handlers, marking the record changed when
// one did. A run that cannot complete leaves no figure of an earlier input: each derived field
// takes its cleared text. A box that holds no number is left for the save, which names it; an
// amount too large is said; any other failure goes to the error reporter.
void MostrarCifras(VentanaFichero& ventana, const CifrasDeTarjeta& cifras);
