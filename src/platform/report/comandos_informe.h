#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class BaseDatos;

namespace Informes {

// The recordsets a listing or a card section reads its rows from, one per data command
// ("Contribuyentes", "ClientesPro" ...), held from their opening until the report is laid out.
// Whatever closes the databases closes them first (CerrarComandos), so that no listing is left
// holding one, even one stopped half way by an error.

// A command's recordset, a read-only snapshot of the statement with its parameters; the one the
// command held before is closed first.
class ComandoInforme {
public:
    ComandoInforme(const QString& comando, BaseDatos& db, const QString& sql,
                   const QVariantList& parametros);
    ~ComandoInforme();
    ComandoInforme(const ComandoInforme&) = delete;
    ComandoInforme& operator=(const ComandoInforme&) = delete;

    Recordset& recordset() { return rs_; }

private:
    QString comando_;
    Recordset rs_;
};

// Closes every recordset a command holds, passing over one that cannot be closed, and forgets
// them.
void CerrarComandos();

// The commands holding a recordset, open or not, in the order they were opened.
QStringList ComandosRetenidos();

} // namespace Informes
