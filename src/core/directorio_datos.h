#pragma once

#include <QString>

// The data directory: making one usable, and choosing another.

// Makes the directory (ending in "/") the data directory: the year folder must exist, the
// directory is created, a missing GEN16.MDB is seeded from last year's GEN15.MDB (unless the
// installation marker says otherwise) or from the template, a missing RUK16.MDB from its
// template, and [General] PathDatos records it. Existing databases are never overwritten. False
// after telling the user what failed.
bool CrearPathDatos(const QString& directorio);

// The two directories of the change-of-directory window, as typed.
struct DirectoriosElegidos {
    QString programas;
    QString datos;
};
enum class CampoDirectorio { Ninguno, Programas, Datos };

// Accepting the change-of-directory window: completes both texts with a final "/", checks that
// the programs are installed in the first (and records it), and makes the second the data
// directory, asking before creating it. On acceptance the databases are closed, PathDatos and
// ValorBrw hold the new directory, and it answers Ninguno; otherwise the field to correct.
CampoDirectorio ValidarDirectorios(DirectoriosElegidos& directorios);

// When the databases cannot be opened: asks whether to choose another data directory and shows
// the change-of-directory window. True when a new directory was accepted.
bool PedirDirectorioDatos();

// The change of data directory while the program runs. False when the databases could not be
// opened again in the new directory, and the program has to end.
bool CambiarDirectorioDatos();
