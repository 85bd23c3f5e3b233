#include "platform/report/fuente_filas.h"

namespace Informes {

QStringList FilasRecordset::campos() const {
    QStringList nombres;
    for (const DefinicionCampo& campo : rs_.fields())
        nombres += campo.nombre;
    return nombres;
}

bool FilasRecordset::siguiente() {
    if (!empezado_) {
        empezado_ = true;
        if (rs_.bof() && rs_.eof()) return false;
        rs_.moveFirst();
    } else if (!rs_.eof()) {
        rs_.moveNext();
    }
    return !rs_.eof();
}

} // namespace Informes
