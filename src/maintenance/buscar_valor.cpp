#include "maintenance/buscar_valor.h"

#include "core/tratar_error.h"
#include "maintenance/modelo_brw.h"
#include "platform/db/definicion_tabla.h"

namespace {

const QString kSeparador = QStringLiteral("-");
constexpr int kFilasEntreAvisos = 512;

} // namespace

bool FicheroAceptado(const QString& tabla, const QString& /*texto*/) {
    return tabla.compare(QStringLiteral("CodigosTraspasados"), Qt::CaseInsensitive) != 0;
}

QString TextoFilaBuscada(const QVector<QVariant>& fila) {
    QString texto;
    for (const QVariant& v : fila) {
        if (v.typeId() == QMetaType::QString)
            texto += v.toString();
        else
            texto += TextoValorBrw(v, QString());
        texto += u'|';
    }
    return texto;
}

QString LineaEncontrada(const QString& tabla, const QString& textoFila) {
    return tabla.leftJustified(25, u' ', true) + textoFila;
}

bool BuscarValor(const BaseDatos& base, const QString& buscado, QStringList& lineas,
                 const AvisosBuscarValor& avisos) {
    BaseDatos db = base;
    QStringList tablas;
    try {
        const ColeccionTablas definiciones = db.tableDefs();
        for (int i = 0; i < definiciones.count(); ++i) {
            const DefinicionTabla t = definiciones.item(i);
            // System, hidden and linked tables: a linked table is searched where it lives.
            if (t.attributes() == 0 && FicheroAceptado(t.name(), buscado))
                tablas.append(t.name());
        }
    } catch (const ErrorSistema& e) {
        TratarError(QStringLiteral("Buscar"), QStringLiteral("BuscarValor()"), e);
        return true;
    }
    bool cancelada = false;
    for (const QString& tabla : tablas) {
        if (avisos.tabla)
            avisos.tabla(tabla);
        const qsizetype antes = lineas.size();
        for (;;) {
            try {
                long filas = 0;
                db.recorrerFilas(QStringLiteral("Select * From [") + tabla + u']', {},
                                 [&](const QVector<QVariant>& fila) {
                                     if (++filas % kFilasEntreAvisos == 0 && avisos.cancelar &&
                                         avisos.cancelar()) {
                                         cancelada = true;
                                         return false;
                                     }
                                     const QString texto = TextoFilaBuscada(fila);
                                     if (texto.toUpper().contains(buscado)) {
                                         lineas.append(LineaEncontrada(tabla, texto));
                                         if (avisos.linea)
                                             avisos.linea(lineas.last());
                                     }
                                     return true;
                                 });
                if (cancelada)
                    return false;
                if (filas > 0 && lineas.size() >= 2 && lineas.last() != kSeparador) {
                    lineas.append(kSeparador);
                    if (avisos.linea)
                        avisos.linea(kSeparador);
                }
                break;
            } catch (const ErrorSistema& e) {
                lineas.resize(antes);
                if (TratarError(QStringLiteral("Buscar"), QStringLiteral("BuscarValor()"), e, tabla) !=
                    RespuestaError::Reintentar)
                    return true;
            }
        }
    }
    return true;
}
