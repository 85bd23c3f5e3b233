// The mount table, read to tell a removable or network drive: any text gives mounts, and the
// mount of a path is found among them.
#include "platform/sistema/unidades.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const QString tabla =
        QString::fromUtf8(reinterpret_cast<const char*>(datos), qsizetype(tamano));
    const QList<Unidades::Montaje> montajes = Unidades::LeerTablaMontajes(tabla);
    for (const QString& ruta : {QStringLiteral("/"), QStringLiteral("/media/usb/datos"),
                                QStringLiteral("/home/ana/Ruk 2016")})
        Unidades::TipoSegunMontajes(tabla, ruta, [](const Unidades::Montaje&) { return true; });
    for (const Unidades::Montaje& m : montajes)
        if (m.punto.startsWith(u'/') && !Unidades::MontajeDeRuta(montajes, m.punto))
            __builtin_trap();
    return 0;
}
