#include "platform/db/sql/traductor_sql_analizador.h"

#include <QSet>

namespace SqlJet::detalle {

using namespace Qt::StringLiterals;

bool EsReservada(const Token& t) {
    static const QSet<QString> reservadas = {
        u"SELECT"_s,  u"FROM"_s,   u"WHERE"_s,   u"GROUP"_s,    u"BY"_s,          u"HAVING"_s,
        u"ORDER"_s,   u"AS"_s,     u"AND"_s,     u"OR"_s,       u"XOR"_s,         u"NOT"_s,
        u"MOD"_s,     u"LIKE"_s,   u"BETWEEN"_s, u"IN"_s,       u"IS"_s,          u"NULL"_s,
        u"ON"_s,      u"INNER"_s,  u"LEFT"_s,    u"RIGHT"_s,    u"OUTER"_s,       u"JOIN"_s,
        u"INTO"_s,    u"VALUES"_s, u"SET"_s,     u"DISTINCT"_s, u"DISTINCTROW"_s, u"TOP"_s,
        u"UNION"_s,   u"ALL"_s,    u"ASC"_s,     u"DESC"_s,     u"EXISTS"_s,      u"TRUE"_s,
        u"FALSE"_s,   u"EQV"_s,    u"IMP"_s,     u"INSERT"_s,   u"UPDATE"_s,      u"DELETE"_s,
        u"PERCENT"_s,
    };
    return t.clase == Token::Clase::Nombre && !t.corchetes &&
           reservadas.contains(t.texto.toUpper());
}

Sentencia Analizador::sentencia() {
    Sentencia s;
    if (actual().es(u"SELECT")) {
        contexto_ = ErrorSql::SintaxisSelect;
        s = consulta(false);
    } else if (actual().es(u"INSERT")) {
        contexto_ = ErrorSql::SintaxisInsert;
        s = insercion();
    } else if (actual().es(u"UPDATE")) {
        contexto_ = ErrorSql::SintaxisUpdate;
        s = actualizacion();
    } else if (actual().es(u"DELETE")) {
        contexto_ = ErrorSql::SintaxisSelect;
        s = borrado();
    } else {
        throw ErrorDeSql(ErrorSql::InstruccionNoValida);
    }
    simbolo(u";");
    if (actual().clase == Token::Clase::Erroneo) falla();
    if (actual().clase != Token::Clase::Fin) throw ErrorDeSql(ErrorSql::CaracteresTrasFin);
    return s;
}

void Analizador::falla() const {
    if (inicioExpresion_ >= 0)
        throw ErrorDeSql(ErrorSql::SintaxisExpresion, textoExpresion(inicioExpresion_));
    throw ErrorDeSql(contexto_);
}

void Analizador::exigePalabra(QStringView p) {
    if (!palabra(p)) falla();
}

void Analizador::exigeSimbolo(QStringView s) {
    if (!simbolo(s)) falla();
}

QString Analizador::textoExpresion(qsizetype desde) const {
    int profundidad = 0;
    qsizetype fin = t_[desde].inicio;
    for (qsizetype i = desde; i < t_.size(); ++i) {
        const Token& t = t_[i];
        if (t.clase == Token::Clase::Fin || t.clase == Token::Clase::Erroneo) {
            fin = t.clase == Token::Clase::Erroneo ? sql_.size() : fin;
            break;
        }
        if (t.esSimbolo(u"(")) ++profundidad;
        if (t.esSimbolo(u")") && --profundidad < 0) break;
        if (profundidad == 0 && i > desde &&
            (t.esSimbolo(u";") || t.esSimbolo(u",") || t.es(u"FROM") || t.es(u"WHERE") ||
             t.es(u"GROUP") || t.es(u"HAVING") || t.es(u"ORDER") || t.es(u"INTO") || t.es(u"AS")))
            break;
        fin = t.fin;
    }
    return sql_.mid(t_[desde].inicio, fin - t_[desde].inicio).trimmed().toString();
}

QString Analizador::nombre() {
    if (!esNombre(actual())) falla();
    QString n = actual().texto;
    avanza();
    return n;
}

Consulta Analizador::consulta(bool anidada) {
    exigePalabra(u"SELECT");
    Consulta c;
    if (palabra(u"DISTINCTROW"))
        c.distincion = Consulta::Distincion::DistinctRow;
    else if (palabra(u"DISTINCT"))
        c.distincion = Consulta::Distincion::Distinct;
    else
        palabra(u"ALL");
    if (palabra(u"TOP")) {
        bool bien = actual().clase == Token::Clase::Numero;
        const qint64 n = actual().texto.toLongLong(&bien);
        if (!bien || n <= 0) falla();
        avanza();
        if (actual().es(u"PERCENT")) falla(); // never written by the program
        c.top = n;
    }
    do {
        c.elementos.append(elementoSeleccion());
    } while (simbolo(u","));
    if (palabra(u"INTO")) c.destino = nombre();
    if (palabra(u"FROM")) c.origenes = origenes();
    if (palabra(u"WHERE")) c.donde = expresionCompleta();
    if (palabra(u"GROUP")) {
        exigePalabra(u"BY");
        do {
            c.agrupar.append(expresionCompleta());
        } while (simbolo(u","));
    }
    if (palabra(u"HAVING")) c.teniendo = expresionCompleta();
    if (palabra(u"ORDER")) {
        exigePalabra(u"BY");
        do {
            Orden o;
            o.expresion = expresionCompleta();
            if (palabra(u"DESC"))
                o.descendente = true;
            else
                palabra(u"ASC");
            c.orden.append(o);
        } while (simbolo(u","));
    }
    const bool fin = actual().clase == Token::Clase::Fin || actual().esSimbolo(u";") ||
                     (anidada && actual().esSimbolo(u")"));
    if (!fin) {
        if (actual().clase == Token::Clase::Erroneo) falla();
        throw ErrorDeSql(ErrorSql::SintaxisSelect);
    }
    medir(c);
    return c;
}

void Analizador::medir(Consulta& c) {
    int altura = 1;
    const auto mayor = [&altura](const PExpresion& e) {
        if (e) altura = std::max(altura, e->altura);
    };
    for (const ElementoSeleccion& el : c.elementos)
        mayor(el.expresion);
    for (const POrigen& o : c.origenes)
        altura = std::max(altura, o->altura);
    mayor(c.donde);
    for (const PExpresion& e : c.agrupar)
        mayor(e);
    mayor(c.teniendo);
    for (const Orden& o : c.orden)
        mayor(o.expresion);
    // The query itself adds no level: the node that holds it as a subquery does.
    c.altura = altura;
}

void Analizador::medir(Origen& o) const {
    int altura = 0;
    if (o.izquierda) altura = std::max(altura, o.izquierda->altura);
    if (o.derecha) altura = std::max(altura, o.derecha->altura);
    if (o.condicion) altura = std::max(altura, o.condicion->altura);
    if (o.consulta) altura = std::max(altura, o.consulta->altura);
    o.altura = altura + 1;
    if (o.altura > kAlturaMaxima) fallaClausula(contexto_);
}

ElementoSeleccion Analizador::elementoSeleccion() {
    ElementoSeleccion el;
    const qsizetype inicio = actual().inicio;
    if (simbolo(u"*")) return el;
    if (esNombre(actual()) && (adelante(1).esSimbolo(u".") || adelante(1).esSimbolo(u"!")) &&
        adelante(2).esSimbolo(u"*")) {
        el.tablaTodo = nombre();
        avanza();
        avanza();
        return el;
    }
    const bool funcionReservada =
        (actual().es(u"LEFT") || actual().es(u"RIGHT")) && adelante(1).esSimbolo(u"(");
    if (actual().clase == Token::Clase::Fin ||
        (EsReservada(actual()) && !funcionReservada && !actual().es(u"NOT") &&
         !actual().es(u"NULL") && !actual().es(u"TRUE") && !actual().es(u"FALSE") &&
         !actual().es(u"EXISTS")))
        throw ErrorDeSql(ErrorSql::SintaxisSelect);
    const qsizetype primero = pos_;
    el.expresion = expresionCompleta();
    el.textoOriginal = sql_.mid(inicio, t_[pos_ - 1].fin - inicio).toString();
    if (palabra(u"AS")) {
        // After AS any word is a name.
        inicioExpresion_ = primero;
        if (actual().clase != Token::Clase::Nombre) falla();
        el.alias = actual().texto;
        avanza();
        inicioExpresion_ = -1;
    } else if (esNombre(actual())) {
        // Two expressions side by side: an alias without AS.
        inicioExpresion_ = primero;
        falla();
    }
    return el;
}

QList<POrigen> Analizador::origenes() {
    const long contexto = contexto_;
    contexto_ = ErrorSql::SintaxisFrom;
    QList<POrigen> lista;
    do {
        lista.append(origenUnido());
    } while (simbolo(u","));
    contexto_ = contexto;
    return lista;
}

POrigen Analizador::origenUnido() {
    POrigen izquierda = origenPrimario();
    while (true) {
        QString tipo;
        if (palabra(u"INNER")) {
            tipo = u"INNER"_s;
        } else if (palabra(u"LEFT")) {
            tipo = u"LEFT"_s;
            palabra(u"OUTER");
        } else if (palabra(u"RIGHT")) {
            tipo = u"RIGHT"_s;
            palabra(u"OUTER");
        } else if (actual().es(u"JOIN")) {
            fallaClausula(ErrorSql::SintaxisFrom);
        } else {
            return izquierda;
        }
        if (!palabra(u"JOIN")) fallaClausula(ErrorSql::SintaxisFrom);
        auto u = std::make_shared<Origen>();
        u->clase = Origen::Clase::Union;
        u->tipoUnion = tipo;
        u->izquierda = izquierda;
        u->derecha = origenPrimario();
        if (!palabra(u"ON")) fallaClausula(ErrorSql::SintaxisFrom);
        u->condicion = expresionCompleta();
        medir(*u);
        izquierda = u;
    }
}

POrigen Analizador::origenPrimario() {
    if (simbolo(u"(")) {
        if (actual().es(u"SELECT")) {
            auto o = std::make_shared<Origen>();
            o->clase = Origen::Clase::Subconsulta;
            o->consulta = subconsulta();
            palabra(u"AS");
            if (!esNombre(actual())) fallaClausula(ErrorSql::SintaxisFrom);
            o->alias = nombre();
            medir(*o);
            return o;
        }
        const Nivel nivel(*this);
        POrigen interior = origenUnido();
        if (!simbolo(u")")) fallaClausula(ErrorSql::SintaxisFrom);
        return interior;
    }
    if (!esNombre(actual())) fallaClausula(ErrorSql::SintaxisFrom);
    auto o = std::make_shared<Origen>();
    o->nombre = nombre();
    if (palabra(u"AS")) {
        if (!esNombre(actual())) fallaClausula(ErrorSql::SintaxisFrom);
        o->alias = nombre();
    } else if (esNombre(actual())) {
        o->alias = nombre();
    }
    return o;
}

Insercion Analizador::insercion() {
    exigePalabra(u"INSERT");
    if (!palabra(u"INTO") || !esNombre(actual())) fallaClausula(ErrorSql::SintaxisInsert);
    Insercion ins;
    ins.tabla = nombre();
    if (simbolo(u"(")) {
        do {
            if (!esNombre(actual())) fallaClausula(ErrorSql::SintaxisInsert);
            QString campo = nombre();
            if (separadorNombre()) {
                avanza();
                if (!esNombre(actual())) fallaClausula(ErrorSql::SintaxisInsert);
                campo = nombre();
            }
            ins.columnas.append(campo);
        } while (simbolo(u","));
        if (!simbolo(u")")) fallaClausula(ErrorSql::SintaxisInsert);
    }
    if (palabra(u"VALUES")) {
        if (!simbolo(u"(")) fallaClausula(ErrorSql::SintaxisInsert);
        do {
            ins.valores.append(expresionCompleta());
        } while (simbolo(u","));
        if (!simbolo(u")")) fallaClausula(ErrorSql::SintaxisInsert);
    } else if (actual().es(u"SELECT")) {
        contexto_ = ErrorSql::SintaxisSelect;
        ins.consulta = std::make_shared<Consulta>(consulta(false));
    } else {
        fallaClausula(ErrorSql::SintaxisInsert);
    }
    return ins;
}

Actualizacion Analizador::actualizacion() {
    exigePalabra(u"UPDATE");
    if (!palabra(u"DISTINCTROW")) palabra(u"DISTINCT");
    Actualizacion a;
    contexto_ = ErrorSql::SintaxisUpdate;
    do {
        a.origenes.append(origenUnido());
    } while (simbolo(u","));
    if (!palabra(u"SET")) fallaClausula(ErrorSql::SintaxisUpdate);
    do {
        Asignacion as;
        if (!esNombre(actual())) fallaClausula(ErrorSql::SintaxisUpdate);
        as.campo = nombre();
        if (separadorNombre()) {
            avanza();
            if (!esNombre(actual())) fallaClausula(ErrorSql::SintaxisUpdate);
            as.tabla = as.campo;
            as.campo = nombre();
        }
        if (!simbolo(u"=")) fallaClausula(ErrorSql::SintaxisUpdate);
        as.valor = expresionCompleta();
        a.asignaciones.append(as);
    } while (simbolo(u","));
    if (palabra(u"WHERE")) a.donde = expresionCompleta();
    return a;
}

Borrado Analizador::borrado() {
    exigePalabra(u"DELETE");
    if (!palabra(u"DISTINCTROW")) palabra(u"DISTINCT");
    Borrado b;
    if (!simbolo(u"*") && esNombre(actual()) && !actual().es(u"FROM")) {
        b.tablaObjetivo = nombre();
        if (!separadorNombre() || !adelante(1).esSimbolo(u"*"))
            fallaClausula(ErrorSql::SintaxisSelect);
        avanza();
        avanza();
    }
    if (!palabra(u"FROM")) fallaClausula(ErrorSql::SintaxisSelect);
    b.origenes = origenes();
    if (palabra(u"WHERE")) b.donde = expresionCompleta();
    return b;
}

Sentencia AnalizarSentencia(QStringView sql, int& numeroParametros) {
    Analizador a(sql);
    Sentencia s = a.sentencia();
    numeroParametros = a.parametros();
    return s;
}

} // namespace SqlJet::detalle
