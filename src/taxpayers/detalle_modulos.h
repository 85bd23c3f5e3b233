#pragma once

#include "platform/report/maquetacion.h"

#include <QString>
#include <QVariant>

// The calculation detail of an objective-estimation activity ("DETALLE DEL CALCULO"): its row of
// "Modulos Empresariales" laid out as a one-page report, with the figures the card computes
// beside the stored ones.
struct DetalleModulos {
    QString codigo;         // the taxpayer
    QVariant contador;      // the activity's row
    QString titulo;         // the card's taxpayer title (LbCod)
    QString rdtoNetoModulos; // the net yield by modules of the last computation
    QString exceso;          // the legal threshold of the epigraph, as read
};

Informes::Maquetacion MaquetarDetalleModulos(const DetalleModulos& detalle);
