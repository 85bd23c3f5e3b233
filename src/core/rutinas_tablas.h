#pragma once

// Table-structure helpers of the general routines, and the year upgrade of the data database.

#include "platform/db/base_datos.h"
#include "platform/db/definicion_tabla.h"
#include "platform/db/recordset.h"

#include <QString>

// Whether the database has a table of that name, compared without regard to case; system tables
// are never found. Its own errors are ignored.
bool ExisteTabla(const BaseDatos& db, const QString& tabla);
// Whether the table has a field of that name: false only when looking it up fails with 3265 (item
// not found); any other failure of the look-up answers true, without a report.
bool ExisteCampo(const DefinicionTabla& tabla, const QString& campo);
// Positions from 0, names compared without regard to case; -1 when absent.
int IndiceTabla(const BaseDatos& db, const QString& tabla);
int IndiceCampo(const DefinicionTabla& tabla, const QString& campo);
int IndiceIndice(const DefinicionTabla& tabla, const QString& indice);

// Appends a field: a text of the given size or a memo accepting empty values, or a field of
// any other type. A field that already exists is left as it is.
void AñadirUnCampo(DefinicionTabla& tabla, const QString& campo, int tipo, int tamano);
// Deletes the table's definition and its rows.
void BorrarTabla(BaseDatos& db, const QString& tabla);

// The empty values of every record of the table replaced by their defaults (IniCamposRegistro).
// False when it failed (already reported).
bool IniCamposFichero(BaseDatos& db, const QString& tabla);
// What an empty text becomes. Vacio is for a new record that a user is about to type into: a
// blank would take the room of a character typed up to the field's maximum length, so its texts
// are truly empty wherever the column takes an empty text (one blank where it does not).
enum class TextoInicial { Blanco, Vacio };
// The current record's empty values replaced: 0 in yes/no and numeric fields, one blank (or, by
// texto, an empty text) in text and memo fields; dates and binaries stay empty. The recordset is
// being added to or edited; the caller updates it.
void IniCamposRegistro(Recordset& rs, TextoInicial texto = TextoInicial::Blanco);
// What IniCamposRegistro puts in an empty field of that definition; Null where it puts nothing
// (dates, binaries, the counter).
QVariant ValorVacioCampo(const DefinicionCampo& campo, TextoInicial texto = TextoInicial::Blanco);

// The engine's SQL name of a field type: "TEXT", "CURRENCY", "COUNTER" (a long with attributes
// 17) ...; empty for any other type, and for a long with attributes other than 1 and 17.
QString TipoCampoSql(int tipo, long atributos);

// The field lists for copying the rows of a table by insert-select: "INSERT INTO [T] (A, B) " and
// "SELECT A, B", every field in its order and in upper case except the counter CONTADOR, which
// the engine assigns. The caller appends the source and the conditions to the select text.
struct ListaCampos {
    QString insertar;
    QString seleccionar;
};
ListaCampos ListaCamposSql(BaseDatos& db, const QString& tabla);

// Links the table origen (the same name when empty) of the database file ruta as the local table.
void AtacharFichero(const QString& local, const QString& origen, const QString& ruta,
                    BaseDatos& db);
// Whether the local table is linked to that database file. A table linked to another file is
// unlinked (so the caller links it again) and answers false; a missing table answers false.
bool FicheroAtachado(const QString& tabla, const QString& ruta, BaseDatos& db);
// Every text and memo field of the table accepts empty values.
void PermitirLongitudCero(BaseDatos& db, const QString& tabla);

// Creates a work table of the scratch database (LibroRegistro ...) with its indexes, from the
// schema the program carries; its text fields accept empty values.
void CrearTablaTrabajo(BaseDatos& db, const QString& tabla);
// The same for a table of the data database (the model-184 tables a file lacks), from its schema.
void CrearTablaDatos(BaseDatos& db, const QString& tabla);

// Free bytes of the file system that holds the path (a drive letter in the original), at most
// 2147483647; -1 after reporting when it cannot be told.
double EspacioLibreEnDisco(const QString& ruta);

// Brings the data database's tables up to the fields later releases added, and gives them the
// lookup indexes of the schema they lack. A table the upgrade names but the database lacks is
// skipped.
void ReformatearDbApl(BaseDatos& dbDatos);
