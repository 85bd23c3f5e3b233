/*
 * Reads a taxpayer's entries grouped by activity kind and number and looks up each group's
 * description in the table its kind names. It also derives the counters of entries whose activity
 * has no row there, deletes entries by counter inside one transaction, and rewrites one activity's
 * kind and number in a single UPDATE. MovimientosSinActividad builds on ActividadesDeMovimientos,
 * so both judge whether an activity exists the same way.
 */
#include "entries/gestion_movimientos.h"

#include "core/bases_datos.h"

namespace {

// The table an activity kind names; empty for an unknown kind.
QString TablaDeActividad(const QString& tipo) {
    // The kind is trimmed and upper-cased, so " d " picks the direct table; any other letter gives
    // an empty name.
    const QString t = tipo.trimmed().toUpper();
    if (t == u"D")
        return QStringLiteral("[Actividades Directas]");
    if (t == u"E")
        return QStringLiteral("[Modulos Empresariales]");
    if (t == u"A")
        return QStringLiteral("[Modulos Agrarios]");
    return QString();
}

} // namespace

QList<ActividadDeMovimientos> ActividadesDeMovimientos(BaseDatos& db, const QString& codigo) {
    QList<ActividadDeMovimientos> lista;
    // One row per (kind, number) pair with its count; this callback answers true to keep reading.
    db.recorrerFilas(QStringLiteral("SELECT TipoActividad, NumeroActividad, Count(*) FROM Movimientos "
                                    "WHERE Codigo = ? GROUP BY TipoActividad, NumeroActividad "
                                    "ORDER BY TipoActividad, NumeroActividad"),
                     {codigo}, [&](const QVector<QVariant>& f) {
                         ActividadDeMovimientos a;
                         a.tipo = f[0].toString().trimmed();
                         a.numero = f[1].toLongLong();
                         a.movimientos = f[2].toInt();
                         lista.append(a);
                         return true;
                     });
    for (ActividadDeMovimientos& a : lista) {
        const QString tabla = TablaDeActividad(a.tipo);
        // An unknown kind runs no look-up, so existe stays false and the group gets kSinActividad.
        if (!tabla.isEmpty())
            db.recorrerFilas(QStringLiteral("SELECT Descripcion FROM ") + tabla +
                                 QStringLiteral(" WHERE Codigo = ? AND Contador = ?"),
                             {codigo, a.numero}, [&](const QVector<QVariant>& f) {
                                 a.existe = true;
                                 a.descripcion = f[0].toString().trimmed();
                                 // Answering false stops after the first match: one row is enough
                                 // for the activity to exist.
                                 return false;
                             });
        if (!a.existe)
            a.descripcion = kSinActividad;
    }
    return lista;
}

QList<qint64> MovimientosSinActividad(BaseDatos& db, const QString& codigo) {
    QList<qint64> contadores;
    // Each missing activity runs its own query, so counters come grouped by kind and number, and
    // by date then counter within each group.
    for (const ActividadDeMovimientos& a : ActividadesDeMovimientos(db, codigo)) {
        if (a.existe)
            continue;
        db.recorrerFilas(QStringLiteral("SELECT Contador FROM Movimientos WHERE Codigo = ? AND "
                                        "TipoActividad = ? AND NumeroActividad = ? ORDER BY Fecha, Contador"),
                         {codigo, a.tipo, a.numero}, [&](const QVector<QVariant>& f) {
                             contadores.append(f[0].toLongLong());
                             return true;
                         });
    }
    return contadores;
}

void EliminarMovimientos(BaseDatos& db, const QString& codigo, const QList<qint64>& contadores) {
    EnTransaccion(Espacio(), [&] {
        // One DELETE per counter; an empty list runs none.
        for (const qint64 c : contadores)
            db.execute(QStringLiteral("DELETE FROM Movimientos WHERE Codigo = ? AND Contador = ?"), {codigo, c});
    });
}

long SustituirActividad(BaseDatos& db, const QString& codigo, const QString& tipo, qint64 numero,
                        const QString& nuevoTipo, qint64 nuevoNumero) {
    // Both kinds are trimmed and upper-cased before matching, so only stored kinds in upper case
    // match; recordsAffected then gives 0 when none did.
    db.execute(QStringLiteral("UPDATE Movimientos SET TipoActividad = ?, NumeroActividad = ? WHERE "
                              "Codigo = ? AND TipoActividad = ? AND NumeroActividad = ?"),
               {nuevoTipo.trimmed().toUpper(), nuevoNumero, codigo, tipo.trimmed().toUpper(), numero});
    return db.recordsAffected();
}
