#pragma once

#include <QString>
#include <QStringList>

// Starting other programs: always a program and its argument list, never a command line through a
// shell, so that no argument is ever read as shell syntax.
namespace Procesos {

// Starts the program and leaves it running on its own. A program without "/" is searched in the
// PATH. Hidden: its standard input and output go to /dev/null (a program started hidden shows
// nothing of its own). Answers the process id, 0 when it could not be started.
qint64 Iniciar(const QString& programa, const QStringList& argumentos, bool oculto);

enum class Espera {
    Terminado, // the program ended (whatever its exit status)
    Preparado, // the program started and was given its moment to get ready
    TiempoAgotado,
    NoIniciado,
};

// Starts the program and waits for it, without running the event loop: until it ends, or, with
// soloArranque, until it has started and had a short moment to get ready. A time limit of 0 or
// less means no limit; when the limit passes the program is left running. When it ended and
// salida is given, salida receives its exit status (-1 when a signal ended it).
Espera IniciarYEsperar(const QString& programa, const QStringList& argumentos, int milisegundos,
                       bool soloArranque, bool oculto, int* salida = nullptr);

// Starts the program and waits until it ends, as IniciarYEsperar, while the window events other
// than the user's go on (the windows repaint; keys and clicks wait until it is over). A program
// still running when the time limit passes is left running: TiempoAgotado.
Espera IniciarYEsperarConEventos(const QString& programa, const QStringList& argumentos,
                                 int milisegundos, bool oculto, int* salida = nullptr);

} // namespace Procesos
