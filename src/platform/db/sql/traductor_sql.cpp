#include "platform/db/sql/traductor_sql.h"

#include "platform/db/sql/traductor_sql_compilador.h"
#include "platform/db/sql/traductor_sql_errores.h"

namespace SqlJet {

using namespace Qt::StringLiterals;
using namespace detalle;

namespace {

const DefinicionCampo* Campo(const Catalogo::Tabla& tabla, const QString& nombre) {
    for (const DefinicionCampo& c : tabla.campos)
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QString Y(const QList<Valor>& condiciones) {
    QString sql;
    for (qsizetype i = 0; i < condiciones.size(); ++i) {
        const Valor& v = condiciones[i];
        const int prec = i == 0 ? Prec::And : Prec::And + 1;
        if (i) sql += u" AND "_s;
        sql += v.prec < prec ? u'(' + v.sql + u')' : v.sql;
    }
    return sql;
}

// The tables and ON conditions of a FROM clause made only of inner joins (and commas).
bool Aplanar(const Origen& o, QList<const Origen*>& tablas, QList<PExpresion>& condiciones) {
    if (o.clase == Origen::Clase::Tabla) {
        tablas.append(&o);
        return true;
    }
    if (o.clase != Origen::Clase::Union || o.tipoUnion != u"INNER") return false;
    condiciones.append(o.condicion);
    return Aplanar(*o.izquierda, tablas, condiciones) && Aplanar(*o.derecha, tablas, condiciones);
}

// The parameters are written "?1", "?2"... while translating; when the SQLite text holds each
// once and in the order of the statement they become plain "?", else they keep their numbers.
void NumerarParametros(QString& sql, int total) {
    QList<qsizetype> inicios;
    QList<qsizetype> finales;
    QList<int> numeros;
    QChar comilla;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!comilla.isNull()) {
            if (c == comilla) comilla = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            comilla = c;
        } else if (c == u'?') {
            qsizetype j = i + 1;
            while (j < sql.size() && sql[j].isDigit())
                ++j;
            inicios.append(i);
            finales.append(j);
            numeros.append(sql.mid(i + 1, j - i - 1).toInt());
            i = j - 1;
        }
    }
    if (numeros.size() != total) return;
    for (int k = 0; k < total; ++k)
        if (numeros[k] != k + 1) return;
    for (qsizetype k = inicios.size() - 1; k >= 0; --k)
        sql.remove(inicios[k] + 1, finales[k] - inicios[k] - 1);
}

class Traductor {
public:
    Traductor(QStringView jet, const Catalogo& catalogo, const Opciones& opciones, int parametros)
        : catalogo_(catalogo), opciones_(opciones), comp_(catalogo, jet, parametros) {}

    Traduccion operator()(const Consulta& q) {
        const bool into = !q.destino.isEmpty();
        const ConsultaCompilada c = comp_.consulta(q, nullptr, opciones_.anadirRowid && !into);
        Traduccion t;
        t.clase = into ? Traduccion::Clase::Modificacion : Traduccion::Clase::Consulta;
        t.sql = c.sql;
        t.tablaDestino = q.destino;
        t.tablaBase = c.tablaBase;
        t.columnaRowid = c.columnaRowid;
        for (const ColumnaCompilada& col : c.columnas) {
            ColumnaResultado r;
            r.nombre = col.nombre;
            r.tipoCampo = col.valor.tipo();
            if (!c.tablaBase.isEmpty() && col.valor.esColumna &&
                col.valor.alias.compare(c.aliasBase, Qt::CaseInsensitive) == 0)
                r.campoBase = col.valor.campo;
            t.columnas.append(r);
        }
        return t;
    }

    Traduccion operator()(const Insercion& ins) {
        const auto tabla = catalogo_.tabla(ins.tabla);
        if (!tabla) throw ErrorDeSql(ErrorSql::TablaNoEncontrada, ins.tabla);
        QList<const DefinicionCampo*> destino;
        for (const QString& nombre : ins.columnas) {
            const DefinicionCampo* campo = Campo(*tabla, nombre);
            if (!campo) throw ErrorDeSql(ErrorSql::CampoDesconocidoInsert, nombre);
            destino.append(campo);
        }
        QStringList valores;
        if (!ins.consulta) {
            if (destino.isEmpty())
                for (const DefinicionCampo& c : tabla->campos)
                    destino.append(&c);
            if (destino.size() != ins.valores.size()) throw ErrorDeSql(ErrorSql::NumeroDeValores);
            const Ambito vacio;
            for (qsizetype i = 0; i < ins.valores.size(); ++i)
                valores.append(
                    comp_.convertirA(comp_.expresion(*ins.valores[i], vacio), destino[i]->tipo)
                        .sql);
        }
        QString seleccion;
        if (ins.consulta) {
            // Without a field list the engine matches the query's columns to fields by name.
            const bool porNombre = destino.isEmpty();
            const Conversion conversion = [&](int i, const QString& nombre, Valor v) {
                if (porNombre) {
                    const DefinicionCampo* campo = Campo(*tabla, nombre);
                    if (!campo) throw ErrorDeSql(ErrorSql::CampoDesconocidoInsert, nombre);
                    destino.append(campo);
                } else if (i >= destino.size()) {
                    throw ErrorDeSql(ErrorSql::NumeroDeValores);
                }
                return comp_.convertirA(v, destino[i]->tipo);
            };
            const ConsultaCompilada c = comp_.consulta(*ins.consulta, nullptr, false, conversion);
            if (c.columnas.size() != destino.size()) throw ErrorDeSql(ErrorSql::NumeroDeValores);
            seleccion = c.sql;
        }
        QStringList campos;
        for (const DefinicionCampo* c : destino)
            campos.append(Identificador(c->nombre));
        Traduccion t;
        t.clase = Traduccion::Clase::Modificacion;
        t.sql = u"INSERT INTO "_s + tabla->nombreSql + u" ("_s + campos.join(u", "_s) + u") "_s +
                (ins.consulta ? seleccion : u"VALUES ("_s + valores.join(u", "_s) + u')');
        return t;
    }

    Traduccion operator()(const Actualizacion& a) {
        QList<const Origen*> tablas;
        QList<PExpresion> uniones;
        for (const POrigen& o : a.origenes)
            if (!Aplanar(*o, tablas, uniones)) throw ErrorDeSql(ErrorSql::SintaxisUpdate);
        Ambito ambito;
        QStringList sqlTablas;
        for (const Origen* o : tablas) {
            QString sql;
            ambito.fuentes.append(comp_.fuenteDeTabla(o->nombre, o->alias, sql));
            sqlTablas.append(sql);
        }
        ambito.calificar = ambito.fuentes.size() > 1;
        // The table written: the one that holds the fields set (SQLite writes one table).
        int objetivo = -1;
        QList<const DefinicionCampo*> campos;
        for (const Asignacion& as : a.asignaciones) {
            int hallada = -1;
            for (int f = 0; f < ambito.fuentes.size(); ++f) {
                const Fuente& fuente = ambito.fuentes[f];
                if (!as.tabla.isEmpty() && fuente.alias.compare(as.tabla, Qt::CaseInsensitive) != 0)
                    continue;
                for (const Fuente::Columna& c : fuente.columnas) {
                    if (c.nombre.compare(as.campo, Qt::CaseInsensitive) != 0) continue;
                    if (hallada >= 0) throw ErrorDeSql(ErrorSql::CampoAmbiguo, as.campo);
                    hallada = f;
                }
            }
            if (hallada < 0) throw ErrorDeSql(ErrorSql::PocosParametros, u"1"_s);
            if (objetivo >= 0 && objetivo != hallada) throw ErrorDeSql(ErrorSql::SintaxisUpdate);
            objetivo = hallada;
            const auto tabla = catalogo_.tabla(ambito.fuentes[hallada].tabla);
            campos.append(Campo(*tabla, as.campo));
        }
        QStringList sets;
        for (qsizetype i = 0; i < a.asignaciones.size(); ++i) {
            const Valor v = comp_.convertirA(comp_.expresion(*a.asignaciones[i].valor, ambito),
                                             campos[i]->tipo);
            sets.append(Identificador(campos[i]->nombre) + u" = "_s + v.sql);
        }
        QList<Valor> condiciones;
        for (const PExpresion& u : uniones)
            condiciones.append(comp_.condicion(*u, ambito));
        if (a.donde) condiciones.append(comp_.condicion(*a.donde, ambito));
        QStringList otras;
        for (int f = 0; f < sqlTablas.size(); ++f)
            if (f != objetivo) otras.append(sqlTablas[f]);
        Traduccion t;
        t.clase = Traduccion::Clase::Modificacion;
        t.sql = u"UPDATE "_s + sqlTablas[objetivo] + u" SET "_s + sets.join(u", "_s);
        if (!otras.isEmpty()) t.sql += u" FROM "_s + otras.join(u", "_s);
        if (!condiciones.isEmpty()) t.sql += u" WHERE "_s + Y(condiciones);
        return t;
    }

    Traduccion operator()(const Borrado& b) {
        Traduccion t;
        t.clase = Traduccion::Clase::Modificacion;
        if (b.origenes.size() == 1 && b.origenes[0]->clase == Origen::Clase::Tabla) {
            const Origen& o = *b.origenes[0];
            Ambito ambito;
            QString sql;
            ambito.fuentes.append(comp_.fuenteDeTabla(o.nombre, o.alias, sql));
            if (!b.tablaObjetivo.isEmpty() &&
                b.tablaObjetivo.compare(ambito.fuentes[0].alias, Qt::CaseInsensitive) != 0)
                throw ErrorDeSql(ErrorSql::NoSePuedeEliminar);
            t.sql = u"DELETE FROM "_s + sql;
            if (b.donde) t.sql += u" WHERE "_s + comp_.condicion(*b.donde, ambito).sql;
            return t;
        }
        // Deleting through a join: the rows of one table that the join selects.
        Ambito ambito;
        QStringList desde;
        for (const POrigen& o : b.origenes)
            desde.append(comp_.origen(*o, ambito));
        ambito.calificar = true;
        int objetivo = b.tablaObjetivo.isEmpty() ? 0 : -1;
        for (int f = 0; f < ambito.fuentes.size() && objetivo < 0; ++f)
            if (ambito.fuentes[f].alias.compare(b.tablaObjetivo, Qt::CaseInsensitive) == 0)
                objetivo = f;
        if (objetivo < 0 || ambito.fuentes[objetivo].tabla.isEmpty())
            throw ErrorDeSql(ErrorSql::NoSePuedeEliminar);
        const Fuente& fuente = ambito.fuentes[objetivo];
        t.sql = u"DELETE FROM "_s + catalogo_.tabla(fuente.tabla)->nombreSql +
                u" WHERE rowid IN (SELECT "_s + fuente.aliasSql + u".rowid FROM "_s +
                desde.join(u", "_s);
        if (b.donde) t.sql += u" WHERE "_s + comp_.condicion(*b.donde, ambito).sql;
        t.sql += u')';
        return t;
    }

    Compilador& compilador() { return comp_; }

private:
    const Catalogo& catalogo_;
    const Opciones& opciones_;
    Compilador comp_;
};

} // namespace

Traduccion Traducir(QStringView jet, const Catalogo& catalogo, const Opciones& opciones) {
    int parametros = 0;
    const Sentencia sentencia = AnalizarSentencia(jet, parametros);
    Traductor traductor(jet, catalogo, opciones, parametros);
    Traduccion t = std::visit(traductor, sentencia);
    traductor.compilador().comprobarNombres();
    t.parametros = traductor.compilador().parametros();
    NumerarParametros(t.sql, int(t.parametros.size()));
    return t;
}

} // namespace SqlJet
