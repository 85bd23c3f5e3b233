#include "platform/db/sql/traductor_sql_analizador.h"

namespace SqlJet::detalle {

using namespace Qt::StringLiterals;

PExpresion Analizador::expresionCompleta() {
    const qsizetype anterior = inicioExpresion_;
    inicioExpresion_ = pos_;
    PExpresion e = xorLogico();
    inicioExpresion_ = anterior;
    return e;
}

std::shared_ptr<Expresion> Analizador::nodo(Expresion::Clase clase, qsizetype inicio) const {
    auto e = std::make_shared<Expresion>();
    e->clase = clase;
    e->inicio = inicio;
    e->fin = t_[std::max<qsizetype>(pos_ - 1, 0)].fin;
    return e;
}

PExpresion Analizador::medido(std::shared_ptr<Expresion> e) const {
    int altura = e->consulta ? e->consulta->altura : 0;
    for (const PExpresion& h : e->hijos)
        altura = std::max(altura, h->altura);
    e->altura = altura + 1;
    if (e->altura > kAlturaMaxima) falla();
    return e;
}

PExpresion Analizador::binario(const QString& op, PExpresion a, PExpresion b) const {
    auto e = nodo(Expresion::Clase::Binario, a->inicio);
    e->texto = op;
    e->fin = b->fin;
    e->hijos = {std::move(a), std::move(b)};
    return medido(std::move(e));
}

PExpresion Analizador::expresion() {
    const Nivel nivel(*this);
    return xorLogico();
}

PExpresion Analizador::xorLogico() {
    PExpresion e = oLogico();
    while (true) {
        if (palabra(u"XOR"))
            e = binario(u"XOR"_s, e, oLogico());
        else if (palabra(u"EQV"))
            e = binario(u"EQV"_s, e, oLogico());
        else if (palabra(u"IMP"))
            e = binario(u"IMP"_s, e, oLogico());
        else
            return e;
    }
}

PExpresion Analizador::oLogico() {
    PExpresion e = yLogico();
    while (palabra(u"OR"))
        e = binario(u"OR"_s, e, yLogico());
    return e;
}

PExpresion Analizador::yLogico() {
    PExpresion e = noLogico();
    while (palabra(u"AND"))
        e = binario(u"AND"_s, e, noLogico());
    return e;
}

PExpresion Analizador::noLogico() {
    const qsizetype inicio = actual().inicio;
    if (palabra(u"NOT")) {
        const Nivel nivel(*this);
        PExpresion hijo = noLogico();
        auto e = nodo(Expresion::Clase::Unario, inicio);
        e->texto = u"NOT"_s;
        e->hijos = {hijo};
        return medido(std::move(e));
    }
    return comparacion();
}

PExpresion Analizador::comparacion() {
    PExpresion e = concatenacion();
    while (true) {
        const Token& t = actual();
        if (t.clase == Token::Clase::Simbolo &&
            (t.texto == u"=" || t.texto == u"<>" || t.texto == u"<" || t.texto == u">" ||
             t.texto == u"<=" || t.texto == u">=")) {
            const QString op = t.texto;
            avanza();
            e = binario(op, e, concatenacion());
            continue;
        }
        bool negado = false;
        if (t.es(u"NOT") &&
            (adelante(1).es(u"LIKE") || adelante(1).es(u"BETWEEN") || adelante(1).es(u"IN"))) {
            negado = true;
            avanza();
        }
        if (palabra(u"LIKE")) {
            PExpresion patron = concatenacion();
            auto c = nodo(Expresion::Clase::Como, e->inicio);
            c->negado = negado;
            c->hijos = {e, patron};
            e = medido(std::move(c));
        } else if (palabra(u"BETWEEN")) {
            PExpresion bajo = concatenacion();
            exigePalabra(u"AND");
            PExpresion alto = concatenacion();
            auto c = nodo(Expresion::Clase::Entre, e->inicio);
            c->negado = negado;
            c->hijos = {e, bajo, alto};
            e = medido(std::move(c));
        } else if (palabra(u"IN")) {
            e = enLista(e, negado);
        } else if (!negado && palabra(u"IS")) {
            auto c = nodo(Expresion::Clase::EsNulo, e->inicio);
            c->negado = palabra(u"NOT");
            exigePalabra(u"NULL");
            c->fin = t_[pos_ - 1].fin;
            c->hijos = {e};
            e = medido(std::move(c));
        } else {
            return e;
        }
    }
}

PExpresion Analizador::enLista(const PExpresion& valor, bool negado) {
    exigeSimbolo(u"(");
    if (actual().es(u"SELECT")) {
        auto c = nodo(Expresion::Clase::EnConsulta, valor->inicio);
        c->consulta = subconsulta();
        c->negado = negado;
        c->hijos = {valor};
        c->fin = t_[pos_ - 1].fin;
        return medido(std::move(c));
    }
    auto c = nodo(Expresion::Clase::EnLista, valor->inicio);
    c->negado = negado;
    c->hijos = {valor};
    do {
        c->hijos.append(expresion());
    } while (simbolo(u","));
    exigeSimbolo(u")");
    c->fin = t_[pos_ - 1].fin;
    return medido(std::move(c));
}

PExpresion Analizador::concatenacion() {
    PExpresion e = suma();
    while (simbolo(u"&"))
        e = binario(u"&"_s, e, suma());
    return e;
}

PExpresion Analizador::suma() {
    PExpresion e = modulo();
    while (true) {
        if (simbolo(u"+"))
            e = binario(u"+"_s, e, modulo());
        else if (simbolo(u"-"))
            e = binario(u"-"_s, e, modulo());
        else
            return e;
    }
}

PExpresion Analizador::modulo() {
    PExpresion e = divisionEntera();
    while (palabra(u"MOD"))
        e = binario(u"MOD"_s, e, divisionEntera());
    return e;
}

PExpresion Analizador::divisionEntera() {
    PExpresion e = producto();
    while (simbolo(u"\\"))
        e = binario(u"\\"_s, e, producto());
    return e;
}

PExpresion Analizador::producto() {
    PExpresion e = unario();
    while (true) {
        if (simbolo(u"*"))
            e = binario(u"*"_s, e, unario());
        else if (simbolo(u"/"))
            e = binario(u"/"_s, e, unario());
        else
            return e;
    }
}

PExpresion Analizador::unario() {
    const qsizetype inicio = actual().inicio;
    if (actual().esSimbolo(u"-") || actual().esSimbolo(u"+")) {
        const QString op = actual().texto;
        avanza();
        const Nivel nivel(*this);
        PExpresion hijo = unario();
        auto e = nodo(Expresion::Clase::Unario, inicio);
        e->texto = op;
        e->hijos = {hijo};
        return medido(std::move(e));
    }
    return potencia();
}

PExpresion Analizador::potencia() {
    PExpresion e = primario();
    while (simbolo(u"^")) {
        PExpresion exponente;
        if (actual().esSimbolo(u"-") || actual().esSimbolo(u"+"))
            exponente = unario();
        else
            exponente = primario();
        e = binario(u"^"_s, e, exponente);
    }
    return e;
}

PConsulta Analizador::subconsulta() {
    const long contexto = contexto_;
    const qsizetype inicio = inicioExpresion_;
    const Nivel nivel(*this);
    inicioExpresion_ = -1;
    contexto_ = ErrorSql::SintaxisSelect;
    auto c = std::make_shared<Consulta>(consulta(true));
    // A subquery may carry its own ";" before the parenthesis closes.
    simbolo(u";");
    contexto_ = contexto;
    inicioExpresion_ = inicio;
    exigeSimbolo(u")");
    return c;
}

PExpresion Analizador::primario() {
    const Token t = actual();
    const qsizetype inicio = t.inicio;
    switch (t.clase) {
    case Token::Clase::Numero: {
        avanza();
        auto e = nodo(Expresion::Clase::Numero, inicio);
        e->texto = t.texto;
        return e;
    }
    case Token::Clase::Cadena: {
        avanza();
        auto e = nodo(Expresion::Clase::Cadena, inicio);
        e->texto = t.texto;
        return e;
    }
    case Token::Clase::Fecha: {
        avanza();
        auto e = nodo(Expresion::Clase::Fecha, inicio);
        e->texto = t.texto;
        return e;
    }
    case Token::Clase::Simbolo:
        if (t.texto == u"?") {
            avanza();
            auto e = nodo(Expresion::Clase::Parametro, inicio);
            e->indice = parametros_++;
            return e;
        }
        if (t.texto == u"(") {
            avanza();
            if (actual().es(u"SELECT")) {
                auto e = nodo(Expresion::Clase::Subconsulta, inicio);
                e->consulta = subconsulta();
                e->fin = t_[pos_ - 1].fin;
                return medido(std::move(e));
            }
            PExpresion interior = expresion();
            exigeSimbolo(u")");
            return interior;
        }
        falla();
    case Token::Clase::Nombre:
        break;
    default:
        falla();
    }
    if (palabra(u"NULL")) return nodo(Expresion::Clase::Nulo, inicio);
    if (palabra(u"TRUE")) return nodo(Expresion::Clase::Verdadero, inicio);
    if (palabra(u"FALSE")) return nodo(Expresion::Clase::Falso, inicio);
    if (palabra(u"EXISTS")) {
        exigeSimbolo(u"(");
        if (!actual().es(u"SELECT")) falla();
        auto e = nodo(Expresion::Clase::Existe, inicio);
        e->consulta = subconsulta();
        e->fin = t_[pos_ - 1].fin;
        return medido(std::move(e));
    }
    // Left and Right are functions as well as joins.
    if ((t.es(u"LEFT") || t.es(u"RIGHT")) && adelante(1).esSimbolo(u"(")) {
        avanza();
        return funcion(t.texto, inicio);
    }
    const QString primero = nombre();
    if (!t.corchetes && actual().esSimbolo(u"(")) return funcion(primero, inicio);
    auto e = nodo(Expresion::Clase::Columna, inicio);
    e->texto = primero;
    if (separadorNombre()) {
        avanza();
        e->tabla = primero;
        e->texto = nombre();
        e->fin = t_[pos_ - 1].fin;
    }
    return e;
}

PExpresion Analizador::funcion(const QString& nombreFuncion, qsizetype inicio) {
    exigeSimbolo(u"(");
    auto e = std::make_shared<Expresion>();
    e->clase = Expresion::Clase::Funcion;
    e->texto = nombreFuncion;
    e->inicio = inicio;
    if (!actual().esSimbolo(u")")) {
        do {
            if (actual().esSimbolo(u"*") && (adelante(1).esSimbolo(u")"))) {
                auto todo = nodo(Expresion::Clase::Todo, actual().inicio);
                avanza();
                e->hijos.append(todo);
            } else {
                e->hijos.append(expresion());
            }
        } while (simbolo(u","));
    }
    exigeSimbolo(u")");
    e->fin = t_[pos_ - 1].fin;
    return medido(std::move(e));
}

} // namespace SqlJet::detalle
