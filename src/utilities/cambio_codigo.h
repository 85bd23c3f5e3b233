#pragma once

#include "utilities/fichero_codigo_asc.h"

#include <QString>
#include <functional>
#include <optional>

// The change of a taxpayer's code and its duplication under a new one, over the databases.
namespace CambioCodigo {

enum class Modo { Cambiar, Duplicar };

// What ValidarCodigos needs to know of the installation.
struct Consultas {
    std::function<bool(const QString&)> existe;        // a taxpayer of that code exists
    std::function<bool(const QString&)> usadoEnOtraApl; // another program of the family uses it
};

// Trims and upper-cases both codes in place, then checks them in order; the first failure's
// message, nothing when they are good.
std::optional<QString> ValidarCodigos(Modo modo, QString& actual, QString& nuevo,
                                      const Consultas& consultas);

// In one transaction: the rows left under the new code deleted, every row of the current code
// copied under the new one in each table of either database keyed by the code (TablasConCodigo:
// its stored forms under "E" + the new code, its filing notices and history, its model 184 return
// where the data file has its tables), counters kept, and for a change
// the current code's rows deleted. Any failure rolls all of it back and goes on to the caller.
// alTraspasar is told each table before it is copied, and alEliminarOrigen when a change starts
// deleting the current code's rows.
void CambiarDuplicar(const FicheroCodigoASC::Bases& bases, Modo modo, const QString& actual,
                     const QString& nuevo,
                     const std::function<void(const QString& tabla)>& alTraspasar = {},
                     const std::function<void()>& alEliminarOrigen = {});

} // namespace CambioCodigo
