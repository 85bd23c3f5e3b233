#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class BaseDatos;

// The epigraph tables of the legal database (LegalModulos, LegalIVA and the legal IGIC), built
// from their CSV sources under data/legal.

// One source and the table it fills.
struct FuenteLegal {
    QString fichero;  // "modulos.csv"
    QString tabla;    // "LegalModulos"
    QString registro; // "R" or "I"
};

const QList<FuenteLegal>& FuentesLegales();

// The rows of one source as column values in table order (Moneda, Registro, Tipo, Epigrafe,
// Descripcion, Descrip1L..7L, Precio1..7, Exceso, PorMinimo, PorAgraria, PorTrimestre). Throws
// ErrorTablas when a row breaks the table's rules: a text too long for its column, an amount
// that is not a plain number, a type other than "E" or "A", a repeated key.
QList<QVariantList> LeerFuenteLegal(const QString& carpeta, const FuenteLegal& fuente);

// Replaces the rows of the three tables with those of the sources, inside the caller's
// transaction.
void GrabarTablasLegales(BaseDatos& legal, const QString& carpeta);
