#include "listings/limites_actividad.h"

#include <QStringList>

std::optional<QString> ValidarLimitesActDir(bool codigoExiste, const QString& actividad) {
    if (!codigoExiste) return QStringLiteral("El código no existe.");
    if (actividad.trimmed().isEmpty())
        return QStringLiteral("No se ha seleccionado ninguna actividad.");
    return std::nullopt;
}

QString RespuestaLimitesActDir(const QString& codigo, const QString& contador,
                               const QString& actividad) {
    return codigo.trimmed() + u'|' + contador + u'|' + actividad;
}

QString TextoActividadLimites(const QString& descripcion, const QString& regimen) {
    return descripcion + u'|' + regimen;
}

LimitesActividad LimitesDeActDir(const QString& respuesta) {
    const QStringList p = respuesta.split(u'|');
    LimitesActividad l;
    l.codigo = p.value(0).trimmed();
    l.actividad = p.value(1).trimmed().toLongLong();
    if (p.size() >= 4) {
        l.descripcion = p.mid(2, p.size() - 3).join(u'|');
        l.regimen = p.last();
    } else {
        l.descripcion = p.value(2);
    }
    return l;
}
