#pragma once

#include "platform/db/base_datos.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/sistema/fichero_entero.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The taxpayer exchange file (FicheroCodigoASC): one Windows-1252 text file per taxpayer, lines
// ending in CR LF. Lines 1 to 3 are the [Control] section ("[Control]", "Identificador=..RUK2016..",
// "Nombre=" and the full name), line 4 the number of tables N, then one structure line per table
// and one record line per row, both encoded, then the end line "Fin=" and the number of rows of
// each table joined by "|", not encoded. A structure line is the two-digit table number, "-",
// and a type marker ("N·", "F·", "A·", "M·"; "X·" for byte strings) and the field's name per
// field, joined by "|"; a record line the table number, "-" and the row's values joined by "|".
//
// Values are written in the program's own forms, so that a file reads back alike on any machine:
// numbers without thousands separator and with a decimal comma, amounts exact; Yes/No as 1 or 0;
// dates dd/mm/yyyy, with " hh:mm:ss" when a time is kept; byte strings in hexadecimal. A Null is
// "0" for numbers, empty for dates and one blank for the rest. Inside texts a "|" is written
// "]¦[" and a line break "]:[", so that every value keeps its place in its line.
namespace FicheroCodigoASC {

// The line encoding: thirteen swaps of two characters each, applied in order. Each swap is its own
// inverse and no character takes part in two of them, so decoding is the same steps in the same
// order, and any line decodes back exactly.
QString EncriptarASC(QString linea);
QString DesencriptarASC(QString linea);

// The value of line 2's Identificador: ".." + "RUK" + the fiscal year + "..".
QString Identificador();
// The file of a code in a folder: code + ".RUK".
QString NombreFichero(const QString& codigo);

// The databases a taxpayer's rows live in: Contribuyentes in the general one, the rest in the
// data one; one workspace, so that one transaction covers both.
struct Bases {
    EspacioTrabajo* espacio;
    BaseDatos general;
    BaseDatos datos;
};

// The whole file of a taxpayer, as it is written. Raises the database's errors.
QByteArray ContenidoFichero(const Bases& bases, const QString& codigo);
// Writes it at ruta whole, under a temporary name renamed at the end, readable by its owner only.
// Raises the database's errors; a failed write is in the answer.
ResultadoFichero ExportarCodigo(const Bases& bases, const QString& codigo, const QString& ruta);

// Why a file cannot be imported: the line (from 1; 0 for the file as a whole) and the reason.
struct FalloFichero {
    int linea = 0;
    QString motivo;
};
// "El fichero X no es válido (línea N): reason".
QString TextoFallo(const QString& ruta, const FalloFichero& fallo);
// The reason for a value its field cannot take: "el valor de X no es válido".
QString ValorNoValido(const QString& campo);

// What an import did: the tables replaced (the first N of the list).
struct ResultadoImportacion {
    std::optional<FalloFichero> fallo; // set: nothing was changed
    int tablas = 0;
    long filas = 0;
};

// Imports the file's bytes as the taxpayer's rows. The whole file is read and checked first:
// header, table count (at least one), each structure line numbered in order, each record line of
// a table the file describes, with as many values as its structure, every value readable as its
// field (no "nan" nor "inf"), its Codigo the taxpayer's (for Liquidaciones "E" + code), and the
// end line's counts those of the rows read. A file without the end line (the earlier layout) is
// taken only when its rows reach the last table that has fields: one that stops before may have
// been cut. Only then, in one transaction, the
// code's rows of the file's tables are deleted and the file's rows inserted, counters as they
// come. The Apl2 to Apl5 flags the destination had for the taxpayer are kept. A field the
// destination table lacks, or of another kind there, is left out. Raises the database's errors,
// the transaction rolled back. alInsertar is told after each row inserted.
ResultadoImportacion ImportarCodigo(const Bases& bases, const QString& codigo,
                                    const QByteArray& contenido,
                                    const std::function<void()>& alInsertar = {});

} // namespace FicheroCodigoASC
