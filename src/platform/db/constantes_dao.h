#pragma once

// The option values of the data access objects, numbered as the program's calls pass them.

// Kinds of recordset (openRecordset).
namespace TipoRecordset {
inline constexpr int Predeterminado = 0; // a table for a table name, a dynaset for SQL
inline constexpr int Tabla = 1;
inline constexpr int Dynaset = 2;
inline constexpr int Snapshot = 4;
inline constexpr int SoloAvance = 8;
} // namespace TipoRecordset

// Options of openRecordset and execute; they combine.
namespace OpcionRecordset {
inline constexpr int DenegarEscritura = 1;
inline constexpr int DenegarLectura = 2;
inline constexpr int SoloLectura = 4;
inline constexpr int SoloAnadir = 8;
inline constexpr int FallarSiError = 128;
inline constexpr int VerCambios = 512;
} // namespace OpcionRecordset

// Locking of a recordset's edits (the lockedits argument of openRecordset).
namespace BloqueoRecordset {
inline constexpr int Predeterminado = 0;
inline constexpr int Pesimista = 2;
inline constexpr int Optimista = 3;
inline constexpr int SoloLectura = 4;
} // namespace BloqueoRecordset

// editMode().
namespace ModoEdicion {
inline constexpr int Ninguno = 0;
inline constexpr int Editando = 1;
inline constexpr int Anadiendo = 2;
} // namespace ModoEdicion

// Options of createDatabase.
namespace OpcionCrear {
// A file of the program's installation: it holds no taxpayer data and every account that runs the
// program reads it (0644). Without it a new database is its owner's only (0600).
inline constexpr int Instalacion = 0x10000;
} // namespace OpcionCrear
