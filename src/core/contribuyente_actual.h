#pragma once

#include <QString>
#include <QStringList>

class BaseDatos;
class Recordset;

// The taxpayer every window works on: finding it in the shared taxpayer recordset, whether any
// exists, its partners and representatives, a person's full name, and the tables that hold a
// taxpayer's data.

// Positions RsContribuyentes on the taxpayer of that code (used as given). True when found;
// otherwise its current record must not be read.
bool SituarContribuyente(const QString& codigo);
// Whether any taxpayer exists. True leaves the hourglass on for the caller's window; false tells
// the user there is none.
bool HayContribuyentes();
// Whether the taxpayer has partners (moves RsSocios).
bool ExistenSocios(const QString& codigo);
// Whether the taxpayer has a representative with that NIF; false for a blank NIF.
bool ExisteRepresentante(const QString& codigo, const QString& nif);
// "Apellido1 Apellido2 Nombre" of the recordset's current record, trimmed at both ends.
QString NombreCompleto(const Recordset& rs);

// A table that holds a taxpayer's data, and where.
struct TablaContribuyente {
    QString tabla;
    bool general; // in DbGeneral; every other in DbDatos
};

// The 15 tables that hold a taxpayer's rows, by Codigo, in their fixed order ("Contribuyentes"
// first). Whatever acts on a whole taxpayer (deletion, code change, duplication, exchange, year
// transfer) walks this list.
const QList<TablaContribuyente>& TablasDeContribuyente();
// Every table of the general and the data database whose rows are keyed by the taxpayer code
// (it has a Codigo column), read from the databases' own catalogues: what a code change, a
// duplication or a deletion walks, so that no table of the taxpayer stays behind under the old
// code, a table added to the schema included. "Contribuyentes" first, then the general
// database's tables and the data database's, each in creation order.
QList<TablaContribuyente> TablasConCodigo(const BaseDatos& general, const BaseDatos& datos);
// The tables of a taxpayer's model 184 return, in DbDatos by the bare code (cover, income,
// members). Its window creates them when it first opens: a data file may lack them.
const QStringList& TablasDeclaracion184();
// The same names in a list of 16 with the last one empty, as the code utilities walk it.
void TablasContribuyente(QStringList& lista);

// The key under which a taxpayer's own stored forms are kept: "E" followed by its code. Partners'
// forms are keyed "S" followed by their NIF and belong to no taxpayer code.
QString ClaveImpresosContribuyente(const QString& codigo);
// What the Codigo column of one of those tables holds for the taxpayer: its stored-forms key in
// "Liquidaciones", the code itself in every other.
QString CodigoEnTabla(const QString& tabla, const QString& codigo);
