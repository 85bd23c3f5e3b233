#pragma once

#include "platform/db/base_datos.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/recordset.h"

#include <QString>
#include <functional>

// The databases and shared recordsets the program keeps open while it runs. Every window opens
// its own recordsets on these handles and closes them when it unloads.
inline BaseDatos DbGeneral;  // PathDatos + "GEN16.MDB", shared with the family's programs
inline BaseDatos DbDatos;    // PathDatos + "RUK16.MDB", the year's data
inline BaseDatos DbLegal;    // the year folder's "_LEGAL16.MDB", read-only
inline BaseDatos DbTemporal; // "VUBTemp.MDB" in the private scratch directory
inline Recordset RsContribuyentes; // "Contribuyentes" of DbGeneral on "Principal": the current taxpayer
inline Recordset RsSocios;         // "Socios" of DbDatos on "Principal"
inline Recordset RsHistorico;      // "Historico" of DbGeneral on "Principal"

// The one workspace every database is opened in, so that a transaction spans them all.
EspacioTrabajo& Espacio();
// Rolls back every transaction opened since the workspace was at nivel. A failed rollback ends
// the undoing quietly: the error that led here is the one reported.
void DeshacerHasta(int nivel);

// The data sources of the report layouts: the files of the general, data and scratch databases,
// set at every opening and cleared at closing. The report layer reads them when it prints.
struct ConexionesInforme {
    QString ConGen;
    QString ConRuk;
    QString ConTmp;
};
inline ConexionesInforme ConexionesInformes;

// The answer of AbrirBDs when everything is open; any other answer is the error reporter's (1
// locked and cancelled, 2 damaged, 0 any other error).
inline constexpr int kBDsAbiertas = -1;

// The database password: [General] ClaveBD of VUB.INI when the installation set one, else the
// system's. Never shown nor written anywhere.
QString ClaveBD();
// The connect text that opens a database with the password.
QString ConectarConClave();

// The file a name stands for in a directory (ending in "/"), whatever the case of its letters on
// disk; the name as given when there is none.
QString RutaFichero(const QString& carpeta, const QString& nombre);
QString RutaGeneral(); // DbGeneral's file
QString RutaDatos();   // DbDatos's file
QString RutaLegal();   // DbLegal's file: the user's copy when there is one, else the installed
QString RutaLegalInstalada(); // the year folder's "_LEGAL16.MDB", never written
QString RutaLegalUsuario();   // the user's writable copy of it, in the data directory
// Opens a legal database with the password it was made with.
BaseDatos AbrirLegal(const QString& ruta, bool soloLectura);
// Opens DbLegal again, read-only, on RutaLegal().
void ReabrirLegal();
QString RutaTemporal(); // DbTemporal's file, in a scratch folder of this running copy
// Deletes the scratch database and its folder (at shutdown, once DbTemporal is closed).
void BorrarTemporal();

// Opens DbGeneral, DbDatos, DbLegal and the shared recordsets, creating Historico when missing.
// Each step that fails is reported and, when the user chooses to retry, tried again alone; any
// other answer ends it, with the handles opened so far left open.
int AbrirBDs();
// The file of the step the last AbrirBDs gave up on; empty after an opening that succeeded.
QString FicheroFallidoAbrirBDs();

// Opens the scratch database at the path into the handle, creating it when missing. A damaged
// file is rebuilt empty once; when it still cannot be used, the user is told and it answers false.
bool AbrirBDTemp(const QString& ruta, BaseDatos& db);

// Releases the report layouts, then closes the shared recordsets, DbGeneral, DbDatos and DbLegal
// and clears the report connections. Never fails; DbTemporal stays open.
void CerrarBDs();

// Whether the file exists and opens with the database password. Nothing is reported.
bool BDValida(const QString& ruta);
// The same, leaving the database open in the workspace given when it is valid.
std::optional<BaseDatos> AbrirSiValida(EspacioTrabajo& espacio, const QString& ruta);

// What CerrarBDs calls to release the report layouts (set by the report layer at start-up).
void InstalarCerrarInformes(std::function<void()> cerrar);
