#pragma once

#include "platform/db/recordset.h"
#include "platform/error_sistema.h"

// Closes a recordset that its owner keeps open, as the owner goes: nothing is left to lose, so an
// error in closing is passed over.
inline void CerrarAlSalir(Recordset& rs) {
    if (!rs.isOpen())
        return;
    try {
        rs.close();
    } catch (const ErrorSistema&) {
    }
}
