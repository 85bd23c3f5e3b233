#include "maintenance/registro_leido.h"

#include "platform/db/recordset.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/puntero.h"

namespace {

// QVariant's own == takes 1 for 1.0; a stored value of another type is a change all the same.
bool MismoValor(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a.metaType() == b.metaType() && a == b;
}

} // namespace

RegistroLeido RegistroLeido::DeRecordset(const Recordset& rs) {
    QVariantMap columnas;
    const QList<DefinicionCampo> campos = rs.fields();
    for (int i = 0; i < campos.size(); ++i)
        columnas.insert(campos[i].nombre, rs.value(i));
    return RegistroLeido(std::move(columnas));
}

bool operator==(const RegistroLeido& a, const RegistroLeido& b) {
    if (a.columnas_.size() != b.columnas_.size())
        return false;
    for (auto i = a.columnas_.cbegin(), j = b.columnas_.cbegin(); i != a.columnas_.cend();
         ++i, ++j) {
        if (i.key() != j.key() || !MismoValor(i.value(), j.value()))
            return false;
    }
    return true;
}

bool SustituirCambiosDeOtroUsuario() {
    PunteroPorDefecto();
    return Dialogos::Mensaje(
               QStringLiteral("Otro usuario ha modificado este registro. ¿Desea sustituir sus "
                              "cambios?"),
               Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
               QStringLiteral("Información")) == Dialogos::Respuesta::Si;
}
