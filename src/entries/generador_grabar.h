#pragma once

#include "entries/libro_movimientos.h"
#include "platform/text/importe.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

class BaseDatos;

// What every entry of a generated batch shares: the taxpayer, the activity, the side, the
// concept, the class, the regime and the rates.
struct LoteGenerado {
    QString codigo;
    QString tipoActividad;    // "D", "E" or "A": the table the activity was chosen from
    qint64 numeroActividad = 0;
    QString tipoIG;           // "I" or "G"
    qint64 numConcepto = 0;
    QString concepto;
    QString claseMov;         // a code of the class list; empty when the text was not in it
    QString regimenIva;       // a code of the regime list
    Importe porcentajeIva;
    Importe porcentajeRecargo;
    ConceptosMov conceptos{}; // the taxpayer's concepts, for the flags of the entry's side
};

// One generated entry.
struct MovimientoGenerado {
    QDate fecha;
    Importe total;
    Importe base;
    Importe iva;
    Importe recargo;
    Importe retencion;
    QString comentario;
    QString nif; // the client's or supplier's, looked up among the taxpayer's
};

// The VAT, income-tax and 347 flags of the concept for the entry's side; all "Sí" for a concept
// number outside 1 to 15.
struct MarcasConcepto {
    QString iva, renta, c347;
};
MarcasConcepto MarcasDe(const LoteGenerado& lote);

// Writes the batch as new entries in one transaction: all of them or, when any write fails,
// none (the engine's error is raised). antesDeFila, when given, runs before each entry is
// written with its position. Answers how many were written.
int GrabarGenerados(BaseDatos& db, const LoteGenerado& lote,
                    const QVector<MovimientoGenerado>& movimientos,
                    const std::function<void(int)>& antesDeFila = {});
