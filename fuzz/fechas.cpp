// Typed dates, typed numbers taken as serial dates, and date patterns. A date read is written
// day first and read back unchanged.
#include "platform/text/fecha_serie.h"
#include "platform/text/formato.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const QString texto =
        QString::fromUtf8(reinterpret_cast<const char*>(datos), qsizetype(tamano));
    for (const int anio : {2016, 1899, 9999}) {
        if (const auto fecha = LeerFecha(texto, anio)) {
            if (!fecha->isValid()) __builtin_trap();
            if (fecha->year() >= 100 &&
                LeerFecha(FormatearFecha(*fecha, u"dd/mm/yyyy"), anio) != fecha)
                __builtin_trap();
            FormatearFecha(*fecha, u"Long Date");
            TextoFecha(*fecha);
            SerieDesdeFecha(QDateTime(*fecha, QTime(12, 0)));
        }
    }
    // A number typed into a date field is a serial date.
    if (const auto serie = LeerNumero(texto)) {
        const QDateTime fecha = FechaDesdeSerie(*serie);
        if (fecha.isValid()) {
            SerieDesdeFecha(fecha);
            FormatearFecha(fecha, u"dd/mm/yyyy hh:nn:ss");
        }
    }
    // The text as a pattern.
    FormatearFecha(QDateTime(QDate(2016, 2, 29), QTime(23, 59, 58)), texto);
    FormatearFecha(QDate(100, 1, 1), texto);
    return 0;
}
