#include "core/familia_contribuyente.h"

#include "platform/db/recordset.h"

bool UsadoEnOtraApl(const Recordset& contribuyente, int aplicacion) {
    for (int i = 1; i <= 5; ++i) {
        if (i != aplicacion && contribuyente.value(u"Apl" + QString::number(i)).toInt() == 1)
            return true;
    }
    return false;
}
