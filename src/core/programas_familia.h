#pragma once

#include "platform/sistema/programas.h"

#include <QString>

// Brings the program with that window title to the front when it runs; otherwise starts the
// program file with the argument (none when empty), or tells the user that it is missing.
void EjecutarExe(const QString& titulo, const QString& programa, const QString& argumento);
