#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>

// The standard browses by name: where their rows come from, the caption, the columns and the row
// they open on. The record source names the taxpayer code as a parameter ("?"), never in its text.

// A column of the browse grid: the query's field, its header, its width in twips, how it is
// aligned and the format its values are shown with (empty: as they come).
struct ColumnaBrw {
    QString campo;
    QString cabecera;
    int ancho = 0;
    Qt::Alignment alineacion = Qt::AlignLeft;
    QString formato;
};

// A browse column: the field, its header and width (twips), its alignment and number format.
inline ColumnaBrw ColumnaDeBrw(const QString& campo, const QString& cabecera, int ancho,
                               Qt::Alignment alineacion = Qt::AlignLeft, const QString& formato = QString()) {
    return {campo, cabecera, ancho, alineacion, formato};
}

// Which database the rows come from.
enum class BaseBrw { General, Datos, Legal };

// Which row the browse opens on (found before it is shown).
enum class AperturaBrw {
    Primera,          // the first row
    CodigoDesde,      // the first whose Codigo is the code or more
    EpigrafeDesde,    // the first whose Epigrafe is the epigraph or more
    TipoYEpigrafeDesde // the first of the activity type whose Epigrafe is the epigraph or more
};

struct DefinicionBrw {
    QString nombre;
    BaseBrw base = BaseBrw::Datos;
    QString origen;          // the query; "?" the taxpayer code when porCodigo
    bool porCodigo = false;
    QString titulo;
    QList<ColumnaBrw> columnas;
    AperturaBrw apertura = AperturaBrw::Primera;
};

// The definition of a browse name (compared exactly); nothing when it has none.
std::optional<DefinicionBrw> DefinicionDeBrw(const QString& nombre);

// The fields of the chosen row that a browse name answers, in order, joined by "|"; an empty
// list stands for the text of the grid's first column. A legal epigraph browse asked for the
// whole key answers register, type and epigraph.
QStringList CamposRespuestaBrw(const QString& nombre, bool claveCompleta);

// The browse names of the legal epigraph tables.
bool EsBrwLegal(const QString& nombre);

// The field a header click sorts by: a computed label column sorts by its source field.
QString CampoOrdenBrw(const QString& campo);
// Whether the column is a computed label (the typed search does not look in it).
bool EsColumnaCalculadaBrw(const QString& campo);
