// Typed numbers and amounts, and number patterns. An amount read is written with four decimals
// and read back unchanged, and its plain program text reads back as the same amount. An amount
// too large for money may raise the overflow error, never anything else.
#include "platform/error_sistema.h"
#include "platform/text/decimal.h"
#include "platform/text/formato.h"
#include "platform/text/importe.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

void Probar(const QString& texto) {
    if (const auto numero = LeerNumero(texto)) {
        for (const char16_t* patron : {u"General Number", u"Standard", u"Fixed", u"Percent",
                                       u"Currency", u"#,##0.00", u"0.00000", u"#"})
            FormatearNumero(*numero, patron);
        if (std::isfinite(*numero)) {
            RedondearDecimal(*numero, 2);
            NumeroDecimal::desdeDouble(*numero).redondeado(4).texto();
        }
    }
    if (const auto importe = LeerImporte(texto)) {
        if (LeerImporte(FormatearImporte(*importe, u"0.0000")) != importe) __builtin_trap();
        if (Importe::desdeTexto(importe->texto()) != importe) __builtin_trap();
        ImporteConMiles(*importe);
    }
    Importe::desdeTexto(texto);
    // The text as a pattern, as a Format call in a statement hands it over.
    FormatearNumero(-1234.5678, texto);
    FormatearNumero(0, texto);
    FormatearImporte(Importe::desdeDiezmilesimas(-12345678), texto);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    try {
        Probar(QString::fromUtf8(reinterpret_cast<const char*>(datos), qsizetype(tamano)));
    } catch (const ErrorSistema& e) {
        if (e.numero() != 6) __builtin_trap();
    }
    return 0;
}
