#include "platform/db/sql/traductor_sql_compilador.h"
#include "platform/db/sql/traductor_sql_errores.h"

namespace SqlJet::detalle {

using namespace Qt::StringLiterals;

Fuente Compilador::fuenteDeTabla(const QString& nombre, const QString& alias, QString& sql) const {
    const auto tabla = catalogo_.tabla(nombre);
    if (!tabla) throw ErrorDeSql(ErrorSql::TablaNoEncontrada, nombre);
    Fuente f;
    f.tabla = tabla->nombre;
    f.alias = alias.isEmpty() ? tabla->nombre : alias;
    f.aliasSql = Identificador(f.alias);
    for (const DefinicionCampo& c : tabla->campos)
        f.columnas.append({c.nombre, c.tipo});
    sql = tabla->nombreSql;
    // The statement's name for the table, so that qualified columns find it whatever schema holds
    // it.
    if (sql != f.aliasSql) sql += u" AS "_s + f.aliasSql;
    return f;
}

QString Compilador::origen(const Origen& o, Ambito& ambito) {
    switch (o.clase) {
    case Origen::Clase::Tabla: {
        QString sql;
        ambito.fuentes.append(fuenteDeTabla(o.nombre, o.alias, sql));
        return sql;
    }
    case Origen::Clase::Subconsulta: {
        const ConsultaCompilada c = consulta(*o.consulta, nullptr, false);
        Fuente f;
        f.alias = o.alias;
        f.aliasSql = Identificador(o.alias);
        for (const ColumnaCompilada& col : c.columnas)
            f.columnas.append({col.nombre, col.valor.tipo()});
        ambito.fuentes.append(f);
        return u'(' + c.sql + u") AS "_s + f.aliasSql;
    }
    case Origen::Clase::Union:
        break;
    }
    const QString izquierda = origen(*o.izquierda, ambito);
    QString derecha = origen(*o.derecha, ambito);
    if (o.derecha->clase == Origen::Clase::Union) derecha = u'(' + derecha + u')';
    ambito.calificar = true;
    const Valor condicion = this->condicion(*o.condicion, ambito);
    return izquierda + u' ' + o.tipoUnion + u" JOIN "_s + derecha + u" ON "_s + condicion.sql;
}

namespace {

// The one table a query's rows can be written back to: the only one, the one whose fields all
// come with "t.*", or the kept side of a chain of LEFT JOINs.
int FuenteBase(const Consulta& c, const Ambito& ambito) {
    if (ambito.fuentes.size() == 1) return ambito.fuentes[0].tabla.isEmpty() ? -1 : 0;
    int base = -1;
    int todos = 0;
    for (const ElementoSeleccion& el : c.elementos) {
        if (el.tablaTodo.isEmpty()) continue;
        ++todos;
        for (int f = 0; f < ambito.fuentes.size(); ++f)
            if (ambito.fuentes[f].alias.compare(el.tablaTodo, Qt::CaseInsensitive) == 0) base = f;
    }
    if (todos == 1) return base >= 0 && !ambito.fuentes[base].tabla.isEmpty() ? base : -1;
    if (todos > 1 || c.origenes.size() != 1) return -1;
    const Origen* o = c.origenes[0].get();
    while (o->clase == Origen::Clase::Union) {
        if (o->tipoUnion != u"LEFT") return -1;
        o = o->izquierda.get();
    }
    return o->clase == Origen::Clase::Tabla ? 0 : -1;
}

bool ContieneAgregado(const QList<ColumnaCompilada>& columnas) {
    for (const ColumnaCompilada& c : columnas)
        if (c.valor.agregado) return true;
    return false;
}

} // namespace

ConsultaCompilada Compilador::consulta(const Consulta& c, const Ambito* padre, bool anadirRowid,
                                       const Conversion& conversion) {
    Ambito ambito;
    ambito.padre = padre;
    QStringList desde;
    for (const POrigen& o : c.origenes)
        desde.append(origen(*o, ambito));
    if (ambito.fuentes.size() > 1) ambito.calificar = true;

    // The select list, "*" and "t.*" expanded so that every column has its type.
    QList<ColumnaCompilada> columnas;
    QList<bool> deCampo; // named after its field: takes "t.Campo" on a clash
    int sinNombre = 0;
    ambito.registrando = true;
    auto columnaDeFuente = [&](int f) {
        const Fuente& fuente = ambito.fuentes[f];
        ambito.usadas.insert(f);
        for (const Fuente::Columna& col : fuente.columnas) {
            Valor v;
            v.sql = ambito.calificar ? fuente.aliasSql + u'.' + Identificador(col.nombre)
                                     : Identificador(col.nombre);
            v.clase = ClaseDeTipo(col.tipoCampo);
            v.tipoCampo = col.tipoCampo;
            v.esColumna = !fuente.tabla.isEmpty();
            v.campo = col.nombre;
            v.alias = fuente.alias;
            columnas.append({col.nombre, v});
            deCampo.append(true);
        }
    };
    for (const ElementoSeleccion& el : c.elementos) {
        if (!el.expresion && el.tablaTodo.isEmpty()) {
            for (int f = 0; f < ambito.fuentes.size(); ++f)
                columnaDeFuente(f);
            continue;
        }
        if (!el.expresion) {
            int hallada = -1;
            for (int f = 0; f < ambito.fuentes.size(); ++f)
                if (ambito.fuentes[f].alias.compare(el.tablaTodo, Qt::CaseInsensitive) == 0)
                    hallada = f;
            if (hallada < 0) throw ErrorDeSql(ErrorSql::TablaNoEncontrada, el.tablaTodo);
            columnaDeFuente(hallada);
            continue;
        }
        Valor v = expresion(*el.expresion, ambito);
        QString nombre = el.alias;
        const bool campo = nombre.isEmpty() && el.expresion->clase == Expresion::Clase::Columna &&
                           !v.campo.isEmpty();
        if (campo) nombre = v.campo;
        if (nombre.isEmpty()) nombre = u"Expr"_s + QString::number(1000 + sinNombre++);
        columnas.append({nombre, v});
        deCampo.append(campo);
    }
    ambito.registrando = false;
    QList<qsizetype> repetidas;
    for (qsizetype i = 0; i < columnas.size(); ++i) {
        for (qsizetype j = 0;
             j < columnas.size() && deCampo[i] && !columnas[i].valor.alias.isEmpty(); ++j) {
            if (j != i &&
                columnas[j].nombre.compare(columnas[i].nombre, Qt::CaseInsensitive) == 0) {
                repetidas.append(i);
                break;
            }
        }
    }
    for (qsizetype i : repetidas)
        columnas[i].nombre = columnas[i].valor.alias + u'.' + columnas[i].valor.campo;
    if (conversion) {
        for (qsizetype i = 0; i < columnas.size(); ++i)
            columnas[i].valor = conversion(int(i), columnas[i].nombre, columnas[i].valor);
    }

    QString donde;
    if (c.donde) donde = condicion(*c.donde, ambito).sql;
    // Grouping and ordering by a computed text follow the Spanish collation too.
    auto clave = [&](const Valor& v) {
        return v.clase == Clase::Texto && !v.esColumna && v.literal == Valor::Literal::No
                   ? conColacion(v)
                   : v.sql;
    };
    QStringList agrupar;
    for (const PExpresion& g : c.agrupar)
        agrupar.append(clave(expresion(*g, ambito)));
    QString teniendo;
    if (c.teniendo) teniendo = condicion(*c.teniendo, ambito).sql;
    QStringList orden;
    for (const Orden& o : c.orden) {
        Valor v;
        const Expresion& e = *o.expresion;
        // A result column may be named by its alias when no field has that name.
        std::optional<Valor> porAlias;
        if (e.clase == Expresion::Clase::Columna && e.tabla.isEmpty() &&
            !resolver({}, e.texto, ambito)) {
            for (const ColumnaCompilada& col : columnas)
                if (col.nombre.compare(e.texto, Qt::CaseInsensitive) == 0) {
                    porAlias = Hacer(Identificador(col.nombre), col.valor.clase);
                    porAlias->esColumna = col.valor.esColumna;
                }
        }
        v = porAlias ? *porAlias : expresion(e, ambito);
        orden.append(clave(v) + (o.descendente ? u" DESC"_s : QString()));
    }

    const bool agregada = !c.agrupar.isEmpty() || c.teniendo || ContieneAgregado(columnas);
    ConsultaCompilada r;
    int base = -1;
    if (!agregada && c.distincion != Consulta::Distincion::Distinct && c.destino.isEmpty())
        base = FuenteBase(c, ambito);

    // DISTINCTROW over several tables: one row per combination of the rows of the tables whose
    // fields are shown; over one table it changes nothing.
    if (c.distincion == Consulta::Distincion::DistinctRow && !agregada &&
        ambito.fuentes.size() > 1 && ambito.usadas.size() < ambito.fuentes.size()) {
        bool todasTablas = true;
        for (int f : ambito.usadas)
            todasTablas = todasTablas && !ambito.fuentes[f].tabla.isEmpty();
        if (todasTablas) {
            QList<int> usadas(ambito.usadas.begin(), ambito.usadas.end());
            std::sort(usadas.begin(), usadas.end());
            for (int f : usadas)
                agrupar.append(ambito.fuentes[f].aliasSql + u".rowid"_s);
        }
    }

    QString sql = u"SELECT "_s;
    if (c.distincion == Consulta::Distincion::Distinct) sql += u"DISTINCT "_s;
    for (qsizetype i = 0; i < columnas.size(); ++i) {
        const Valor& v = columnas[i].valor;
        if (i) sql += u", "_s;
        const bool distincionTexto = c.distincion == Consulta::Distincion::Distinct &&
                                     v.clase == Clase::Texto && !v.esColumna;
        sql += distincionTexto ? conColacion(v) : v.sql;
        const bool mismoNombre = v.esColumna && v.campo == columnas[i].nombre && !distincionTexto;
        if (!mismoNombre) sql += u" AS "_s + Identificador(columnas[i].nombre);
        r.columnas.append(columnas[i]);
    }
    if (base >= 0) {
        const Fuente& fuente = ambito.fuentes[base];
        r.tablaBase = fuente.tabla;
        r.aliasBase = fuente.alias;
        if (anadirRowid) {
            r.columnaRowid = int(columnas.size());
            sql += u", "_s + fuente.aliasSql + u".rowid"_s;
        }
    }
    if (!desde.isEmpty()) sql += u" FROM "_s + desde.join(u", "_s);
    if (!donde.isEmpty()) sql += u" WHERE "_s + donde;
    if (!agrupar.isEmpty()) sql += u" GROUP BY "_s + agrupar.join(u", "_s);
    if (!teniendo.isEmpty()) sql += u" HAVING "_s + teniendo;
    if (!orden.isEmpty()) sql += u" ORDER BY "_s + orden.join(u", "_s);
    if (c.top) sql += u" LIMIT "_s + QString::number(*c.top);
    r.sql = sql;
    return r;
}

} // namespace SqlJet::detalle
