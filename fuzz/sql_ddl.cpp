// The schema scripts: split into statements, each read as DDL; a malformed one is the engine's
// error, never anything else.
#include "platform/db/sql/traductor_sql.h"
#include "platform/error_sistema.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const QString guion =
        QString::fromUtf8(reinterpret_cast<const char*>(datos), qsizetype(tamano));
    for (const QString& sentencia : SqlJet::DividirSentencias(guion)) {
        try {
            SqlJet::AnalizarDdl(sentencia);
        } catch (const ErrorSistema&) {
        }
    }
    return 0;
}
