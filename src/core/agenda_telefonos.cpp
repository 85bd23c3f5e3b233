#include "core/agenda_telefonos.h"

#include "core/bases_datos.h"
#include "platform/db/sql/funciones_sqlite.h"

namespace {

QString Texto(const Recordset& rs, int campo) {
    return rs.value(campo).toString();
}

} // namespace

BaseDatos& BaseDeTablaAgenda(const QString& tabla) {
    return tabla == QStringLiteral("Contribuyentes") ? DbGeneral : DbDatos;
}

QList<EntradaAgenda> LeerAgenda(BaseDatos& db, const QString& tabla) {
    const QString nombre = tabla == QStringLiteral("ClientesProveedores")
                               ? QStringLiteral("Nombre as vNombre")
                               : QStringLiteral("(Apellido1+' '+Apellido2+' '+Nombre) as vNombre");
    // The table name is one of kTablasAgenda, never a value from outside.
    Recordset rs = db.openRecordset(QStringLiteral("Select ") + nombre +
                                        QStringLiteral(",Nif,Telefono,Email,'") + tabla +
                                        QStringLiteral("' as Tipo from [") + tabla + u']',
                                    TipoRecordset::Snapshot);
    QList<EntradaAgenda> entradas;
    for (; !rs.eof(); rs.moveNext()) {
        if (Texto(rs, 0).trimmed().isEmpty())
            continue;
        entradas.append(
            EntradaAgenda{Texto(rs, 0), Texto(rs, 1), Texto(rs, 2), Texto(rs, 3), Texto(rs, 4)});
    }
    rs.close();
    return entradas;
}

void OrdenarAgenda(QList<EntradaAgenda>& entradas) {
    std::stable_sort(entradas.begin(), entradas.end(),
                     [](const EntradaAgenda& a, const EntradaAgenda& b) {
                         return SqlJet::CompararEs(a.value(0).toStdString(),
                                                   b.value(0).toStdString()) < 0;
                     });
}

QString LimpiarTelefono(const QString& telefono) {
    QString limpio = telefono;
    for (const QChar c : {u' ', u'.', u'-', u'(', u')'})
        limpio.remove(c);
    return limpio;
}

QStringList ColumnasAgenda(const EntradaAgenda& entrada) {
    QStringList columnas = entrada;
    columnas.resize(5);
    columnas[2] = LimpiarTelefono(columnas[2]);
    return columnas;
}
