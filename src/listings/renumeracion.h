#pragma once

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

class BaseDatos;

// The renumbering of invoices: the issued invoices of one activity get invoice numbers, or the
// received ones register numbers, consecutive in date order from a first number. Invoice numbers
// are correlative within a series, so a renumbering that would break that is refused before
// anything is written, and one that is applied is applied whole.

// What to renumber.
struct PeticionRenum {
    QString codigo;
    QString tipoActividad; // "D", "E" or "A"
    qint64 actividad = 0;  // the activity's Contador
    bool emitidas = true;  // issued invoices (TipoIG "I"); received ones ("G") otherwise
    QDate desde;
    QDate hasta;
    QString serie; // issued invoices only: set on every one; empty leaves each its own
    qint64 primero = 0;
};

// An invoice as the renumbering reads it.
struct FacturaRenum {
    qint64 contador = 0;
    QDate fecha;
    QString serie;       // SerieFactura
    QString numero;      // NumeroFactura, the issued invoice's number
    qint64 registro = 0; // NumeroRegistro, the received invoice's number
};

// The numbers never go past nine digits: the invoice number is a text of 9.
inline constexpr qint64 kMayorNumeroFactura = 999999999;

struct PlanRenum {
    enum class Rechazo {
        Ninguno,
        SinFacturas,     // nothing within the limits
        SeriesDistintas, // several series and none given
        NumeroOcupado,   // a new number held by an invoice outside the limits
        Desbordamiento,  // past kMayorNumeroFactura
    };
    Rechazo rechazo = Rechazo::Ninguno;
    QString mensaje; // what the user is told of a refusal
    // The invoices in their new order, each with its new number; empty when refused.
    struct Cambio {
        qint64 contador = 0;
        qint64 numero = 0;
    };
    QVector<Cambio> cambios;
    // The series every renumbered issued invoice ends with.
    QString serie;

    bool rechazado() const { return rechazo != Rechazo::Ninguno; }
};

// The plan of a renumbering. seleccion: the invoices within the limits, in any order; they are
// numbered by Fecha, then their current number read as a number, then Contador. ambito: the
// invoices whose numbers the new ones must not meet: for issued invoices those of the taxpayer,
// for received ones those of the activity; the ones of the selection among them are skipped.
PlanRenum PlanificarRenumeracion(const PeticionRenum& peticion, QVector<FacturaRenum> seleccion,
                                 const QVector<FacturaRenum>& ambito);

// Reads the invoices, plans and, when the plan is not refused, writes every new number in one
// transaction of the workspace: all of them or, when a step fails, none. antesDeFila(i) runs before
// the i-th row is written (a test stops or fails there). Raises what the database raises.
PlanRenum Renumerar(BaseDatos& db, const PeticionRenum& peticion,
                    const std::function<void(int)>& antesDeFila = {});

// "Se han renumerado 3 facturas." (one: "Se ha renumerado 1 factura.").
QString MensajeRenumeradas(qsizetype cuantas);
