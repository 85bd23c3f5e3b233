/*
 * Compares one model table definition against the matching table in a user's database. It lists
 * each missing table or field, each wrong type or size, and any index mismatch as a DiferenciaBd.
 * LineaDiferencia turns each difference into a report line, worded by whether it was repaired. The
 * statement builders produce the DDL to create a table, add a column, or drop and recreate an
 * index from the model. Every table, field and index name is enclosed in brackets.
 */
#include "utilities/comparar_bd.h"

#include "core/rutinas_tablas.h"
#include "platform/db/sql/tipos.h"

#include <QStringList>

namespace comparar_bd {
namespace {

// The tables match only when they have the same number of indexes and every model index exists by
// name in the user's table. Each matching index must also have equal field lists (ignoring case)
// and the same primary and unique flags. No other index property is compared.
bool IndicesIguales(const DefinicionTabla& modelo, const DefinicionTabla& usuario) {
    const QList<Indice> delModelo = modelo.indexes();
    const QList<Indice> delUsuario = usuario.indexes();
    if (delModelo.size() != delUsuario.size())
        return false;
    for (const Indice& m : delModelo) {
        const int posicion = IndiceIndice(usuario, m.name());
        if (posicion < 0)
            return false;
        const Indice& u = delUsuario[posicion];
        if (u.fields().compare(m.fields(), Qt::CaseInsensitive) != 0 ||
            u.primary() != m.primary() || u.unique() != m.unique())
            return false;
    }
    return true;
}

QString Entre(const QString& nombre) {
    return u'[' + nombre + u']';
}

} // namespace
} // namespace comparar_bd

namespace AnalisisBd {

// A missing table yields that single entry and nothing else. A field whose type differs is not
// also checked for size. Fields the user's table has beyond the model's are not reported.
QList<DiferenciaBd> CompararTabla(const DefinicionTabla& modelo, const BaseDatos& usuario) {
    using namespace comparar_bd;
    using Tipo = DiferenciaBd::Tipo;
    const QString tabla = modelo.name();
    const int posicion = IndiceTabla(usuario, tabla);
    if (posicion < 0)
        return {{Tipo::FaltaTabla, tabla, QString(), 0}};
    const DefinicionTabla suya = usuario.tableDefs().item(posicion);
    QList<DiferenciaBd> diferencias;
    for (const Campo& campo : modelo.fields()) {
        const int cual = IndiceCampo(suya, campo.name());
        if (cual < 0) {
            diferencias.append({Tipo::FaltaCampo, tabla, campo.name(), 0});
            continue;
        }
        const Campo otro = suya.field(cual);
        if (otro.type() != campo.type())
            diferencias.append({Tipo::TipoCampo, tabla, campo.name(), otro.type()});
        else if (otro.size() != campo.size())
            diferencias.append({Tipo::TamanoCampo, tabla, campo.name(), otro.size()});
    }
    if (!IndicesIguales(modelo, suya))
        diferencias.append({Tipo::Indices, tabla, QString(), 0});
    return diferencias;
}

// hecho only changes the wording for a missing table, a missing field or indexes. Type and size
// lines report the user's value in either case. For example, a missing field "Nif" in "Datos" that
// was added gives "- Se ha añadido el campo 'Nif' en la tabla 'Datos'."
QString LineaDiferencia(const DiferenciaBd& d, bool hecho) {
    const QString tabla = u'\'' + d.tabla + u'\'';
    const QString campo = u'\'' + d.campo + u'\'';
    QString linea;
    switch (d.tipo) {
    case DiferenciaBd::Tipo::FaltaTabla:
        if (hecho)
            linea = QStringLiteral("- Se ha añadido la tabla ") + tabla + u'.';
        else
            linea = QStringLiteral("- No existe la tabla ") + tabla +
                    QStringLiteral(" y NO se ha podido añadir.");
        break;
    case DiferenciaBd::Tipo::FaltaCampo:
        if (hecho)
            linea = QStringLiteral("- Se ha añadido el campo ") + campo +
                    QStringLiteral(" en la tabla ") + tabla + u'.';
        else
            linea = QStringLiteral("- No existe el campo ") + campo + QStringLiteral(" en la tabla ") +
                    tabla + QStringLiteral(" y NO se ha podido añadir.");
        break;
    case DiferenciaBd::Tipo::TipoCampo:
        linea = QStringLiteral("- El tipo del campo ") + campo + QStringLiteral(" de la tabla ") +
                tabla + QStringLiteral(" NO es el correcto (tipo=") + QString::number(d.valor) +
                QStringLiteral(").");
        break;
    case DiferenciaBd::Tipo::TamanoCampo:
        linea = QStringLiteral("- El tamaño del campo ") + campo + QStringLiteral(" de la tabla ") +
                tabla + QStringLiteral(" NO es el correcto (tamaño=") + QString::number(d.valor) +
                QStringLiteral(").");
        break;
    case DiferenciaBd::Tipo::Indices:
        if (hecho)
            linea = QStringLiteral("- Se han restaurado los índices de la tabla ") + tabla + u'.';
        else
            linea = QStringLiteral("- NO se han podido restaurar los índices de la tabla ") + tabla +
                    u'.';
        break;
    }
    return linea;
}

QString LineaSinAnomalias() {
    return QStringLiteral("- No se ha detectado ninguna anomalía en esta base de datos.");
}

// Only text fields get a length. A text field of size 50 gives the SQL type name followed by
// "(50)".
QString TipoDdl(const Campo& campo) {
    QString tipo = TipoCampoSql(campo.type(), campo.attributes());
    if (campo.type() == TipoCampo::Texto)
        tipo += u'(' + QString::number(campo.size()) + u')';
    return tipo;
}

// Columns appear in the model's field order, separated by ", ", with no indexes included.
QString SentenciaCrearTabla(const DefinicionTabla& modelo) {
    using comparar_bd::Entre;
    QStringList campos;
    for (const Campo& campo : modelo.fields())
        campos.append(Entre(campo.name()) + u' ' + TipoDdl(campo));
    return QStringLiteral("CREATE TABLE ") + Entre(modelo.name()) + QStringLiteral(" (") +
           campos.join(QStringLiteral(", ")) + QStringLiteral(");");
}

QString SentenciaAnadirCampo(const QString& tabla, const Campo& campo) {
    using comparar_bd::Entre;
    return QStringLiteral("ALTER TABLE ") + Entre(tabla) + QStringLiteral(" ADD COLUMN ") +
           Entre(campo.name()) + u' ' + TipoDdl(campo) + u';';
}

QString SentenciaBorrarIndice(const QString& tabla, const QString& indice) {
    using comparar_bd::Entre;
    return QStringLiteral("DROP INDEX ") + Entre(indice) + QStringLiteral(" ON ") + Entre(tabla) +
           u';';
}

// sinProhibirNulos drops DISALLOW NULL even for a required index. A field with no descending flag
// listed is treated as ascending.
QString SentenciaCrearIndice(const QString& tabla, const Indice& indice, bool sinProhibirNulos) {
    using comparar_bd::Entre;
    const DefinicionIndice& d = indice.definicion();
    QStringList columnas;
    for (qsizetype i = 0; i < d.campos.size(); ++i) {
        // The order of each field as the model has it, so that the next analysis finds the index
        // equal.
        const bool descendente = i < d.descendente.size() && d.descendente[i];
        columnas.append(Entre(d.campos[i]) + (descendente ? QStringLiteral(" DESC") : QString()));
    }
    QStringList opciones;
    if (indice.primary())
        opciones.append(QStringLiteral("PRIMARY"));
    if (indice.required() && !sinProhibirNulos)
        opciones.append(QStringLiteral("DISALLOW NULL"));
    if (indice.ignoreNulls())
        opciones.append(QStringLiteral("IGNORE NULL"));
    QString sql = QStringLiteral("CREATE ") + (indice.unique() ? QStringLiteral("UNIQUE ") : QString()) +
                  QStringLiteral("INDEX ") + Entre(indice.name()) + QStringLiteral(" ON ") +
                  Entre(tabla) + QStringLiteral(" (") + columnas.join(QStringLiteral(", ")) + u')';
    // WITH is added only when at least one option applies. For example, a primary, required,
    // unique index on Codigo gives "CREATE UNIQUE INDEX [..] ON [..] ([Codigo]) WITH PRIMARY
    // DISALLOW NULL;".
    if (!opciones.isEmpty())
        sql += QStringLiteral(" WITH ") + opciones.join(u' ');
    return sql + u';';
}

} // namespace AnalisisBd
