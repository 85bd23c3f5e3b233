#pragma once

#include <QString>
#include <array>

// What the launcher does without a window: the family's programs, the check of the database
// engine and the start of a program.

struct AplicacionVub {
    QString ejecutable; // as the installation names it; found without regard to case
    QString titulo;     // the caption by which a running copy is found
};

// Entries 0 to 3 are the family's programs, 4 the backup and repair program.
inline constexpr int kCopiaSeguridad = 4;
const std::array<AplicacionVub, 5>& AplicacionesVub();

// The directory the launcher runs from, ending in "/".
QString CarpetaLanzador();
// Puts the launcher in another directory (tests); an empty text goes back to its own.
void FijarCarpetaLanzador(const QString& carpeta);

// The launcher's own program, which a program directory must hold to be accepted.
QString EjecutableLanzador();

// The steps of the database engine check, as the window about missing components names them.
inline const QString kPasoCrear = QStringLiteral("No se puede trabajar con bases de datos.");
inline const QString kPasoConectar = QStringLiteral("No se puede realizar un 'ConnectionString'.");

// Where the check makes its test database: the private scratch directory, never whatever
// directory the launcher was started from. Tests put it elsewhere; an empty text goes back.
QString CarpetaComprobacion();
void FijarCarpetaComprobacion(const QString& carpeta);

struct ComprobacionMotor {
    bool correcta = false;
    QString paso; // the step that failed; empty when it was clearing an old test database
};

// Creates the test database "vub" + the process id + ".mdb" in the directory (ending in "/"),
// closes it, opens it again through a connection of its own and closes it. The test database is
// gone afterwards, whatever happened.
ComprobacionMotor ComprobarMotorDatos(const QString& carpeta);

enum class Arranque { Activado, Iniciado, NoIniciado, NoEncontrado };

// Brings a running copy to the front; otherwise starts the program found in the directory (its
// name without ".exe", without regard to case) with no arguments.
Arranque EjecutarPrograma(const AplicacionVub& aplicacion, const QString& carpetaProgramas);

// The family's customer page: "/clientes.html" on the server of the web address. Empty when
// there is no address.
QString PaginaClientes(const QString& web);
