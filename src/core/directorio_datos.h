#pragma once

#include <QString>

// The data directory: making one usable, and choosing another.

// Makes the directory (ending in "/") the data directory: the year folder must exist, the
// directory is created, a missing GEN16.MDB is seeded from last year's GEN15.MDB (unless the
// installation marker says otherwise) or from the template, a missing RUK16.MDB from its
// template, and [General] PathDatos records it. Existing databases are never overwritten. False
// after telling the user what failed.
bool CrearPathDatos(const QString& directorio);

// The data directory recorded in [General] PathDatos, completed with a final "/"; a relative one
// lies in the program directory. Empty when none is recorded.
QString DirectorioDatosRegistrado();

// Whether the shared INI file can record the directory: its name must be written to the 1252 file
// exactly, or the next start would look for another directory. False after telling the user.
bool NombreRegistrable(const QString& directorio);

// Whether the data directory or one of its databases cannot be written.
bool DatosSoloLectura(const QString& directorio);
// Tells the user when the data directory cannot be written, so that lost changes and a skipped
// backup do not come as a surprise.
void AvisarSiSoloLectura();

// The two directories of the change-of-directory window, as typed.
struct DirectoriosElegidos {
    QString programas;
    QString datos;
};
enum class CampoDirectorio { Ninguno, Programas, Datos };

// Accepting the change-of-directory window: completes both texts with a final "/", checks that
// the programs are installed in the first (and records it), and makes the second the data
// directory, asking before creating it. On acceptance the databases are closed, PathDatos and
// ValorBrw hold the new directory, and it answers Ninguno; otherwise the field to correct. A
// relative data directory lies in the program directory; a name the INI file cannot hold is
// refused.
CampoDirectorio ValidarDirectorios(DirectoriosElegidos& directorios);

// When the databases cannot be opened: asks whether to choose another data directory and shows
// the change-of-directory window. True when a new directory was accepted.
bool PedirDirectorioDatos();

// When the recorded data directory is missing: names it, and asks whether to choose another in
// the change-of-directory window, which offers the proposed data folder. The record stays
// until a directory is accepted. True when one was.
bool ElegirOtroDirectorioDatos(const QString& perdido);

// The change of data directory while the program runs. False when the databases could not be
// opened again in the new directory, and the program has to end.
bool CambiarDirectorioDatos();
