// INI files as bytes: read, asked and edited. An unedited document writes back its bytes
// unchanged, and a value set is read back from the bytes written.
#include "platform/ini/documento_ini.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const QByteArray bytes(reinterpret_cast<const char*>(datos), qsizetype(tamano));
    DocumentoIni documento(bytes);
    if (documento.bytes() != bytes) __builtin_trap();
    const QStringList secciones = documento.secciones();
    QString valor;
    for (const QString& seccion : secciones)
        for (const QString& clave : documento.claves(seccion))
            valor = documento.valor(seccion, clave).value_or(valor);
    if (documento.poner(QStringLiteral("Fuzz"), QStringLiteral("Clave"), valor)) {
        const DocumentoIni releido(documento.bytes());
        if (!releido.valor(QStringLiteral("Fuzz"), QStringLiteral("Clave")).has_value())
            __builtin_trap();
    }
    // Names from the file itself: whatever the answer, the document stays readable.
    if (!secciones.isEmpty()) {
        const QStringList claves = documento.claves(secciones.last());
        documento.poner(secciones.last(), claves.isEmpty() ? QStringLiteral("K") : claves.first(),
                        valor);
        documento.borrarSeccion(secciones.first());
    }
    DocumentoIni(documento.bytes()).secciones();
    return 0;
}
