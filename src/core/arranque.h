#pragma once

#include "platform/sistema/programas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The start-up of the program, as the main window runs it on its first activation.

// The program's title: the main window's caption and, with the year, the application's title.
inline const QString kTituloPrograma = kTituloVentanaRuk;
QString TituloAplicacion();

// IdAplicacion ("RUK16"), FicheroGeneral ("GEN16.MDB") and FicheroIni ("VUB.INI").
void FijarIdentificadores();

// The seasonal greeting shows from 17 December to 5 January.
bool EsPeriodoFiestas(const QDate& hoy);

// PathAplicacion from [General] PathAplicacion; on the first run the user chooses the directory
// where the program is installed (one that holds the year folder), and it is recorded. False when
// the user cancelled: the program ends and nothing is written.
bool LeerPathAplicacion();

// The data directory recorded in [General] PathDatos (a relative one lies in the program
// directory), completed with a final "/"; the proposed one when none is recorded.
QString DirectorioDatosInicial();
// Sets PathDatos and makes it usable: the initial data directory seeded and recorded, or, when
// the recorded one is missing or cannot be recorded, another the user chooses. False when the
// program has to end.
bool PrepararDirectorioDatos();

// The folder of the taxpayer window that a command line "ED" followed by a number asks for.
std::optional<int> CarpetaLineaComandos(const QString& linea);
// The program's arguments as one command line.
QString LineaComandos(const QStringList& argumentos);

// Whether last year's data database is in the data directory (the year transfer needs it).
bool ExisteEjercicioAnterior();

// Opens the databases until they open, offering the repair of a damaged database or another data
// directory when they do not. False when the user declined both.
bool AbrirBasesDatos();
// What Yes to the repair question is told when this version has no repair window.
QString AvisoSinReparacion();

// An update of the program directory stopped half-way is finished or undone, and the user told
// which, before anything reads the program files. False when the running program's own file was
// replaced, or another program is still changing the program files: it has to end and be started
// again.
bool RecuperarActualizacion();

// Everything from the identifiers to the opened and upgraded databases. False when the program
// has to end (the user has been told why, or chose so).
bool SecuenciaArranque();
