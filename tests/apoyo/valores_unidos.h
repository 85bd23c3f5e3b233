#pragma once

#include "platform/text/importe.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

// A row read back as its values joined by "|", an amount as its exact text.
inline QString ValoresUnidos(const QVector<QVariant>& fila) {
    QStringList celdas;
    for (const QVariant& v : fila)
        celdas << (v.metaType() == QMetaType::fromType<Importe>() ? v.value<Importe>().texto()
                                                                   : v.toString());
    return celdas.join(u'|');
}
