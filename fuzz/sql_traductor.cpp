// The SQL translator over any statement: it answers a translation or the engine's error, never
// anything else, and never runs out of stack or time.
#include "catalogo_fuzz.h"
#include "platform/error_sistema.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const CatalogoFuzz catalogo;
    const QString jet = QString::fromUtf8(reinterpret_cast<const char*>(datos), qsizetype(tamano));
    for (const bool rowid : {false, true}) {
        SqlJet::Opciones opciones;
        opciones.anadirRowid = rowid;
        try {
            SqlJet::Traducir(jet, catalogo, opciones);
        } catch (const ErrorSistema&) {
            return 0;
        }
    }
    return 0;
}
