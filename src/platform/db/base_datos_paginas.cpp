/*
 * Serves BaseDatos's page readers. Each one translates a query of the program's dialect through
 * the catalogue, first reloading the catalogue if SQLite's schema has changed, and accepts only a
 * plain query. It then wraps SQLite text around the translated SQL: LIMIT/OFFSET for a page,
 * count(*) for a count, or a row_number() subquery for a search. The caller's parameters are bound
 * first, then any values the wrapper adds. Each statement is stepped through a Sentencia. Values
 * are read by ValoresCampo according to each column's field type, or in place through a
 * FilaConsulta that checks the column before every read.
 */
#include "platform/db/base_datos.h"

#include "platform/db/estado_base.h"
#include "platform/db/valores.h"

#include <sqlite3.h>

using namespace ErroresJet;

namespace {

// Refreshing the catalogue first lets the translator see tables changed since the last load. Only
// a plain query is accepted: an action query, or a query that has a destination table, raises
// OperacionNoValida.
SqlJet::Traduccion TraducirPagina(EstadoBase& e, const QString& sql) {
    e.catalogo().actualizarSiCambio(*e.cx);
    SqlJet::Traduccion t = e.traducir(sql);
    if (t.clase != SqlJet::Traduccion::Clase::Consulta || !t.tablaDestino.isEmpty())
        throw ErrorJet(OperacionNoValida);
    return t;
}

// The columns of the query as the page readers give them.
QList<int> TiposColumnas(const SqlJet::Traduccion& t) {
    QList<int> tipos;
    for (const SqlJet::ColumnaResultado& c : t.columnas)
        tipos.append(c.tipoCampo);
    return tipos;
}

// The query without its final ORDER BY, when it has one at its top level and no TOP: counting
// its rows needs no sort. Anything else comes back as it was.
QString SinOrden(const QString& sql) {
    // With TOP the sort decides which rows are kept, so removing it could change the count. The
    // check is on raw text, so "TOP " inside a literal also keeps the sort, which costs only
    // speed.
    if (sql.contains(QStringLiteral("TOP "), Qt::CaseInsensitive))
        return sql;
    qsizetype corte = -1;
    int nivel = 0;
    QChar cierre;
    // cierre holds the closing character of the quoted string or bracketed name being skipped, and
    // nivel counts open parentheses. Each later top-level match overwrites corte, so the last one
    // wins. For example, in "SELECT a FROM (SELECT b FROM t ORDER BY b) ORDER BY a" the inner
    // ORDER is at nivel 1 and is ignored, so the cut falls at the outer one.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!cierre.isNull()) {
            if (c == cierre)
                cierre = QChar();
        } else if (c == u'\'' || c == u'"') {
            cierre = c;
        } else if (c == u'[') {
            cierre = u']';
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            --nivel;
        } else if (nivel == 0 && (c == u'o' || c == u'O') && (i == 0 || sql[i - 1].isSpace()) &&
                   QStringView(sql).mid(i, 5).compare(u"order", Qt::CaseInsensitive) == 0) {
            qsizetype j = i + 5;
            while (j < sql.size() && sql[j].isSpace())
                ++j;
            if (j > i + 5 && QStringView(sql).mid(j, 2).compare(u"by", Qt::CaseInsensitive) == 0)
                corte = i;
        }
    }
    return corte < 0 ? sql : sql.left(corte);
}

} // namespace

// The query is only translated, never run. Names and types come from the translator's result
// columns, and every other member of DefinicionCampo keeps its default.
QList<DefinicionCampo> BaseDatos::camposConsulta(const QString& sql) const {
    const SqlJet::Traduccion t = TraducirPagina(estado(), sql);
    QList<DefinicionCampo> campos;
    for (const SqlJet::ColumnaResultado& c : t.columnas) {
        DefinicionCampo d;
        d.nombre = c.nombre;
        d.tipo = c.tipoCampo;
        campos.append(d);
    }
    return campos;
}

QList<QVector<QVariant>> BaseDatos::leerFilas(const QString& sql, const QVariantList& parametros,
                                              long desde, long filas) const {
    EstadoBase& e = estado();
    const SqlJet::Traduccion t = TraducirPagina(e, sql);
    const QList<int> tipos = TiposColumnas(t);
    // desde and filas are the caller's numbers, never outside text.
    const QString pagina = QStringLiteral("SELECT * FROM (%1) LIMIT %2 OFFSET %3")
                               .arg(t.sql)
                               .arg(qMax(0L, filas))
                               .arg(qMax(0L, desde));
    // Negative numbers are clamped to 0, so filas of 0 or less gives no rows. For example, desde
    // 20 and filas 10 becomes LIMIT 10 OFFSET 20, which gives rows 20 through 29.
    sqlite3_stmt* st = e.cx->prepararConsulta(pagina);
    QVector<QVariant> normalizados;
    ValoresCampo::EnlazarParametros(st, t.parametros, parametros, normalizados);
    QList<QVector<QVariant>> resultado;
    Sentencia s(*e.cx, st, OperacionSqlite::Lectura, sql);
    while (s.paso()) {
        QVector<QVariant> fila(tipos.size());
        for (int i = 0; i < tipos.size(); ++i)
            fila[i] = ValoresCampo::Leer(tipos[i], st, i);
        resultado.append(std::move(fila));
    }
    return resultado;
}

// The count first runs the query without its top-level ORDER BY. If that cut text fails to
// translate with an ErrorSistema, the full query is used instead. A count(*) that yields no row
// gives 0.
long BaseDatos::contarFilas(const QString& sql, const QVariantList& parametros) const {
    EstadoBase& e = estado();
    SqlJet::Traduccion t;
    try {
        t = TraducirPagina(e, SinOrden(sql));
    } catch (const ErrorSistema&) {
        t = TraducirPagina(e, sql);
    }
    sqlite3_stmt* st = e.cx->prepararConsulta(QStringLiteral("SELECT count(*) FROM (") + t.sql + u')');
    QVector<QVariant> normalizados;
    ValoresCampo::EnlazarParametros(st, t.parametros, parametros, normalizados);
    Sentencia s(*e.cx, st, OperacionSqlite::Lectura, sql);
    return s.paso() ? static_cast<long>(sqlite3_column_int64(st, 0)) : 0;
}

// Conditions are joined with AND. Each comparison must be one of the five allowed, or
// OperacionNoValida is raised. Field names match case-insensitively, and if two result columns
// share a name, the later column is used.
long BaseDatos::buscarFila(const QString& sql, const QVariantList& parametros,
                           const QList<CondicionFila>& condiciones, bool ultima) const {
    static const QStringList kComparaciones = {QStringLiteral("<"), QStringLiteral("<="),
                                               QStringLiteral(">"), QStringLiteral(">="),
                                               QStringLiteral("=")};
    EstadoBase& e = estado();
    const SqlJet::Traduccion t = TraducirPagina(e, sql);
    // The rows numbered in the query's own order; the columns keep their collations.
    QString busca = QStringLiteral("SELECT ruk_fila_ FROM (SELECT row_number() OVER () AS "
                                   "ruk_fila_, * FROM (") +
                    t.sql + QStringLiteral("))");
    QList<int> tipos;
    for (qsizetype k = 0; k < condiciones.size(); ++k) {
        const CondicionFila& c = condiciones[k];
        if (!kComparaciones.contains(c.comparacion))
            throw ErrorJet(OperacionNoValida);
        int columna = -1;
        for (int i = 0; i < t.columnas.size(); ++i)
            if (t.columnas[i].nombre.compare(c.campo, Qt::CaseInsensitive) == 0)
                columna = i;
        if (columna < 0)
            throw ErrorJet(ElementoNoEncontrado, c.campo);
        tipos.append(t.columnas[columna].tipoCampo);
        // Each value is a bare "?": it takes the number after every one before it.
        busca += (k ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) +
                 QString::fromUtf8(Identificador(t.columnas[columna].nombre)) + u' ' +
                 c.comparacion + QStringLiteral(" ?");
    }
    busca += ultima ? QStringLiteral(" ORDER BY ruk_fila_ DESC LIMIT 1")
                    : QStringLiteral(" ORDER BY ruk_fila_ LIMIT 1");
    auto st = e.cx->prepararUnica(busca);
    QVector<QVariant> normalizados;
    ValoresCampo::EnlazarParametros(st.get(), t.parametros, parametros, normalizados);
    // The query's own "?" come first, and the conditions take the last condiciones.size() slots.
    // For example, 2 query parameters and 3 conditions give a count of 5, so primero is 3 and the
    // conditions bind at 3, 4 and 5.
    const int primero = sqlite3_bind_parameter_count(st.get()) - int(condiciones.size()) + 1;
    QVector<QVariant> valores(condiciones.size());
    for (qsizetype k = 0; k < condiciones.size(); ++k) {
        // Each value is converted to its column's field type before binding, so the comparison
        // uses the same stored form as the column.
        valores[k] = ValoresCampo::NormalizarTipo(tipos[k], condiciones[k].valor);
        ValoresCampo::Enlazar(st.get(), primero + int(k), valores[k]);
    }
    Sentencia s(*e.cx, st.get(), OperacionSqlite::Lectura, sql);
    // row_number() counts from 1, and positions here count from 0.
    return s.paso() ? static_cast<long>(sqlite3_column_int64(st.get(), 0)) - 1 : -1;
}

// A single vector is refilled for every row, so leer must copy it to keep a row. The loop ends at
// the last row or when leer returns false.
void BaseDatos::recorrerFilas(const QString& sql, const QVariantList& parametros,
                              const std::function<bool(const QVector<QVariant>&)>& leer) const {
    EstadoBase& e = estado();
    const SqlJet::Traduccion t = TraducirPagina(e, sql);
    const QList<int> tipos = TiposColumnas(t);
    auto st = e.cx->prepararUnica(t.sql);
    QVector<QVariant> normalizados;
    ValoresCampo::EnlazarParametros(st.get(), t.parametros, parametros, normalizados);
    Sentencia s(*e.cx, st.get(), OperacionSqlite::Lectura, sql);
    QVector<QVariant> fila(tipos.size());
    while (s.paso()) {
        for (int i = 0; i < tipos.size(); ++i)
            fila[i] = ValoresCampo::Leer(tipos[i], st.get(), i);
        if (!leer(fila))
            break;
    }
}

void BaseDatos::recorrerConsulta(const QString& sql, const QVariantList& parametros,
                                 const std::function<bool(const FilaConsulta&)>& leer) const {
    EstadoBase& e = estado();
    const SqlJet::Traduccion t = TraducirPagina(e, sql);
    const QList<int> tipos = TiposColumnas(t);
    auto st = e.cx->prepararUnica(t.sql);
    QVector<QVariant> normalizados;
    ValoresCampo::EnlazarParametros(st.get(), t.parametros, parametros, normalizados);
    Sentencia s(*e.cx, st.get(), OperacionSqlite::Lectura, sql);
    // The row holds the live statement and a reference to tipos. Both last only for this loop, and
    // after each step its readers see the current row.
    const FilaConsulta fila(st.get(), tipos);
    while (s.paso()) {
        if (!leer(fila))
            break;
    }
}

// Every FilaConsulta reader calls this first, so a column outside the query's range raises
// ElementoNoEncontrado before SQLite is touched.
int FilaConsulta::almacenado(int columna) const {
    if (columna < 0 || columna >= tipos_.size())
        throw ErrorJet(ElementoNoEncontrado);
    return sqlite3_column_type(st_, columna);
}

bool FilaConsulta::nula(int columna) const {
    return almacenado(columna) == SQLITE_NULL;
}

QVariant FilaConsulta::valor(int columna) const {
    // This call is made only for its range check.
    almacenado(columna);
    return ValoresCampo::Leer(tipos_[columna], st_, columna);
}

// The usual stored forms go straight to the type; any other through valor(), as its rules read it.
QString FilaConsulta::texto(int columna) const {
    const int clase = almacenado(columna);
    if (clase == SQLITE_NULL)
        return QString();
    // Text stored in a Fecha column goes through valor(), so the date rules apply to it instead of
    // the raw text being returned.
    if (clase == SQLITE_TEXT && tipos_[columna] != TipoCampo::Fecha)
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, columna)),
                                 sqlite3_column_bytes(st_, columna));
    return valor(columna).toString();
}

qint64 FilaConsulta::entero(int columna) const {
    const int clase = almacenado(columna);
    if (clase == SQLITE_NULL)
        return 0;
    const int tipo = tipos_[columna];
    // The raw integer is returned directly only for integral field types. Any other type, even one
    // stored as an integer, goes through valor() and its rules.
    if (clase == SQLITE_INTEGER &&
        (tipo == TipoCampo::Byte || tipo == TipoCampo::Entero || tipo == TipoCampo::Largo))
        return sqlite3_column_int64(st_, columna);
    return valor(columna).toLongLong();
}

std::optional<Importe> FilaConsulta::importe(int columna) const {
    const int clase = almacenado(columna);
    if (clase == SQLITE_NULL)
        return std::nullopt;
    // An integer in a Moneda column is its stored amount, which is handed to desdeDiezmilesimas
    // without building a variant.
    if (clase == SQLITE_INTEGER && tipos_[columna] == TipoCampo::Moneda)
        return Importe::desdeDiezmilesimas(sqlite3_column_int64(st_, columna));
    const QVariant v = valor(columna);
    if (v.metaType() == QMetaType::fromType<Importe>())
        return v.value<Importe>();
    return Importe::desdeDouble(v.toDouble());
}

std::optional<QDate> FilaConsulta::fecha(int columna) const {
    if (almacenado(columna) == SQLITE_NULL)
        return std::nullopt;
    const QVariant v = valor(columna);
    // A date-time keeps only its day. A value that toDate cannot read gives an invalid QDate,
    // which is returned as nothing.
    const QDate dia = v.metaType() == QMetaType::fromType<QDateTime>() ? v.toDateTime().date()
                                                                        : v.toDate();
    return dia.isValid() ? std::optional<QDate>(dia) : std::nullopt;
}
