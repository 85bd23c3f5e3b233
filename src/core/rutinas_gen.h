#pragma once

// The general routines every part of the program calls: directories, drives, files, other
// programs and the help document. The text and window helpers of the collection are in their own
// headers, included here so that one include brings the whole collection.
#include "core/rutinas_texto.h"
#include "core/rutinas_ventanas.h"
#include "platform/error_sistema.h"
#include "platform/ui/crear_directorio.h"

#include <QString>
#include <QStringList>

// The shared settings directory, the system directory and the private scratch directory, each
// ending in "/".
QString DirectorioWindows();
QString DirectorioSistema();
QString DirectorioTemporal();

// The kind of drive that holds a path: 2 removable, 3 fixed, 4 network, -1 anything else (CD or
// DVD, RAM disk, no such path). Never fails.
int TipoUnidad(const QString& ruta);

// Whether the directory can be written: a probe file under a name of its own is made there,
// never over a file or link that stands there, and deleted. False after telling the user why not.
bool DisquetePreparado(const QString& raiz);

// A failed system call on a path (its errno) as the runtime error the program's error handling
// knows: 53 no such file, 76 no such path (a missing file in a missing directory), 70 no
// permission or a read-only file system, 61 a full disk, 57 a device error, 68 no device, 75
// anything else (a name too long among them).
ErrorSistema ErrorDeSistema(int codigo, const QString& ruta);

// The whole file as text, one character per byte (Windows-1252). Throws ErrorSistema (53 no such
// file, 76 no such path, 70 no permission, ...).
QString LeerFichero(const QString& ruta);
// Replaces the file with the text (Windows-1252) followed by CR LF, whole or not at all
// (FicheroEntero); the file gets the mode of permisos. Throws ErrorSistema.
void GrabarFichero(const QString& ruta, const QString& texto,
                   Permisos permisos = Permisos::Privado);

// 0 when the file does not exist or nobody else holds it open. When another holder has it, asks
// Retry or Cancel and answers 70 on Cancel; a missing file or path answers 53 or 76 after saying
// so; any other fault goes to TratarError and answers its number.
int FicheroEnUso(const QString& ruta);

// Starts a program with its arguments (never through a shell); hidden sends its standard input
// and output to /dev/null. The process id, 0 when it could not be started.
qint64 EjecutarProceso(const QString& programa, const QStringList& argumentos, bool oculto);
// Starts a program and waits, without handling window events, for its end or, with
// esperarInactivo, until it is up and running; 0 or less milliseconds means no limit. False on
// time-out or when it could not be started.
bool EjecutarYEsperar(const QString& programa, const QStringList& argumentos, int milisegundos,
                      bool esperarInactivo, bool oculto);
// Brings to the front the running program whose window has that title (an exact title first,
// else one beginning with it). False when there is none. Says nothing.
bool ProgramaActivo(const QString& titulo);

// Opens the program's help document, the year folder's IdAplicacion + ".htm" found without
// regard to case, with the desktop's viewer. Answers the opener's result (more than 32 when
// opened), or 0 after telling the user it is missing; an opener that fails is told with the path.
int MostrarAyuda();
