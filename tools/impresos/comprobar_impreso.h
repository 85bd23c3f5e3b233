#pragma once

#include "fuente_impreso.h"

#include <QStringList>

// The checks every model's source must pass before it ships. Each answers the faults found, one
// text per fault naming the file and line; an empty list is a model that passes.

// The form: limits of the engine (61 pages, 200 boxes a page, box numbers 0 to 200, 1,601
// definitions and help texts), slots from 0 without gaps, box numbers unique per page, known
// type letters, boxes inside the page picture, definitions that read and only name boxes that
// exist on their page.
QStringList ComprobarImpreso(const ModeloFuente& modelo);

// The layout: numbered lines, fields that stay inside the record and clear of the head and the
// closing tag, no two fields over the same positions, boxes that exist on their source page.
QStringList ComprobarDiseno(const ModeloFuente& modelo);

// The layout against the agency's record design (the CSV tables <model>_pageNN.csv in a folder):
// every field the layout writes, with the heads and tags the writer adds, in the design's
// position, length and kind; every field of the design that is not reserved is written, except
// the known differences listed in the source.
QStringList ComprobarDisenoOficial(const ModeloFuente& modelo, const QString& carpetaCsv);

// The boxes a definition reads, as the engine reads each kind and special function; pages 00
// (no addend of function 007) and the box number alone (function 009) name no box.
struct ReferenciaLeida {
    int hoja = 0;
    int numero = 0;
};
// False when the definition does not read (unknown kind or function, a reference that is not a
// number, a formula term of the wrong length).
bool LeerReferencias(const QString& calculo, QList<ReferenciaLeida>& referencias, QString& fallo);
