#pragma once

#include "core/tratar_error.h"

// The class of an error number: 1 for a locked file or table, 2 for a damaged database, the
// number itself for any other error.
long ClaseDeError(long numero);

// The reporter the program installs at start-up. A locked file is offered for retry, a damaged
// database is reported with the advice to repair it, and any other error opens the error window,
// from which the user can mail a report. Keeps nothing between calls.
class InformadorInteractivo : public InformadorErrores {
public:
    int tratar(const QString& modulo, const QString& procedimiento, const QString& contexto,
               const ErrorSistema& error) override;
};
