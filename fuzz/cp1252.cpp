// The Windows-1252 codec: any byte string decodes and encodes back unchanged; any text encodes to
// one byte a UTF-16 unit, and a text made only of characters of the code page decodes back
// unchanged.
#include "platform/text/cp1252.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(datos), qsizetype(tamano));
    const QString texto = DecodificarCp1252(bytes);
    if (texto.size() != bytes.size() || CodificarCp1252(texto) != bytes) __builtin_trap();
    // The same bytes as UTF-16 text, any character at all.
    QString otro(qsizetype(tamano / 2), Qt::Uninitialized);
    std::memcpy(otro.data(), datos, size_t(otro.size()) * sizeof(QChar));
    const QByteArray codificado = CodificarCp1252(otro);
    // One byte per UTF-16 unit, whatever the text, so that fixed-width records keep their width.
    if (codificado.size() != otro.size()) __builtin_trap();
    bool todos = true;
    for (const QChar c : otro) {
        if (RepresentableEnCp1252(c)) {
            if (DecodificarCp1252(QByteArray(1, char(CodigoCp1252(c)))) != QString(c))
                __builtin_trap();
        } else {
            todos = false;
        }
    }
    if (todos != RepresentableEnCp1252(QStringView(otro))) __builtin_trap();
    if (todos && DecodificarCp1252(codificado) != otro) __builtin_trap();
    return 0;
}
