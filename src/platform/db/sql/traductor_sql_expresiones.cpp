#include "platform/db/sql/traductor_sql_compilador.h"
#include "platform/db/sql/traductor_sql_errores.h"

namespace SqlJet::detalle {

using namespace Qt::StringLiterals;

Compilador::Compilador(const Catalogo& catalogo, QStringView sql, int numeroParametros)
    : catalogo_(catalogo), sql_(sql), parametros_(numeroParametros, 0) {}

void Compilador::comprobarNombres() const {
    if (!desconocidos_.isEmpty())
        throw ErrorDeSql(ErrorSql::PocosParametros, QString::number(desconocidos_.size()));
}

QString Compilador::textoDe(const Expresion& e) const {
    return sql_.mid(e.inicio, e.fin - e.inicio).trimmed().toString();
}

void Compilador::errorExpresion(const Expresion& e) const {
    throw ErrorDeSql(ErrorSql::SintaxisExpresion, textoDe(e));
}

QString Compilador::conColacion(const Valor& v) const {
    return envolver(v, Prec::Atomo) + u" COLLATE "_s + QString::fromLatin1(kColacion);
}

Valor Compilador::condicion(const Expresion& e, const Ambito& ambito) {
    Valor v = expresion(e, ambito);
    if (v.clase == Clase::Moneda)
        v = Hacer(envolver(v, Prec::Comparacion + 1) + u" <> 0"_s, Clase::Booleano,
                  Prec::Comparacion, {&v});
    return v;
}

Valor Compilador::expresion(const Expresion& e, const Ambito& ambito) {
    using C = Expresion::Clase;
    switch (e.clase) {
    case C::Numero:
    case C::Cadena:
    case C::Fecha:
    case C::Nulo:
    case C::Verdadero:
    case C::Falso:
    case C::Parametro:
        return literal(e);
    case C::Columna:
        return columna(e, ambito);
    case C::Todo:
        errorExpresion(e);
    case C::Unario:
        return unario(e, ambito);
    case C::Binario:
        return binario(e, ambito);
    case C::Funcion:
        return funcion(e, ambito);
    case C::Entre:
        return entre(e, ambito);
    case C::EnLista:
    case C::EnConsulta:
        return enLista(e, ambito);
    case C::Como: {
        Valor a = comoTexto(expresion(*e.hijos[0], ambito));
        Valor p = comoTexto(expresion(*e.hijos[1], ambito));
        if (p.literal == Valor::Literal::Parametro) tipoParametro(p.parametro, TipoCampo::Texto);
        const QString llamada = u"jet_like("_s + a.sql + u", "_s + p.sql + u')';
        if (e.negado) return Hacer(u"NOT "_s + llamada, Clase::Booleano, Prec::Not, {&a, &p});
        return Hacer(llamada, Clase::Booleano, Prec::Atomo, {&a, &p});
    }
    case C::EsNulo: {
        Valor a = expresion(*e.hijos[0], ambito);
        return Hacer(envolver(a, Prec::Comparacion + 1) +
                         (e.negado ? u" IS NOT NULL"_s : u" IS NULL"_s),
                     Clase::Booleano, Prec::Comparacion, {&a});
    }
    case C::Existe: {
        const ConsultaCompilada c = consulta(*e.consulta, &ambito, false);
        return Hacer(u"EXISTS ("_s + c.sql + u')', Clase::Booleano);
    }
    case C::Subconsulta: {
        const ConsultaCompilada c = consulta(*e.consulta, &ambito, false);
        if (c.columnas.size() != 1) errorExpresion(e);
        Valor v = Hacer(u'(' + c.sql + u')', c.columnas[0].valor.clase);
        v.tipoCampo = c.columnas[0].valor.tipo();
        return v;
    }
    }
    errorExpresion(e);
}

Valor Compilador::literal(const Expresion& e) {
    using C = Expresion::Clase;
    Valor v;
    switch (e.clase) {
    case C::Numero:
        v = Hacer(e.texto, e.texto.contains(u'.') || e.texto.contains(u'e', Qt::CaseInsensitive)
                               ? Clase::Doble
                               : Clase::Entero);
        v.literal = Valor::Literal::Numero;
        v.textoLiteral = e.texto;
        break;
    case C::Cadena:
        v = Hacer(Cadena(e.texto), Clase::Texto);
        v.literal = Valor::Literal::Cadena;
        v.textoLiteral = e.texto;
        break;
    case C::Fecha: {
        const auto iso = FechaIsoDeLiteral(e.texto);
        if (!iso) errorExpresion(e);
        v = Hacer(Cadena(*iso), Clase::Fecha);
        v.literal = Valor::Literal::Fecha;
        v.textoLiteral = *iso;
        break;
    }
    case C::Verdadero:
        v = Hacer(u"1"_s, Clase::Booleano);
        v.literal = Valor::Literal::Verdadero;
        break;
    case C::Falso:
        v = Hacer(u"0"_s, Clase::Booleano);
        v.literal = Valor::Literal::Falso;
        break;
    case C::Parametro:
        v = Hacer(u'?' + QString::number(e.indice + 1), Clase::Desconocido);
        v.literal = Valor::Literal::Parametro;
        v.parametro = e.indice;
        break;
    default:
        v = Hacer(u"NULL"_s, Clase::Nulo);
        break;
    }
    return v;
}

std::optional<Valor> Compilador::resolver(const QString& tabla, const QString& campo,
                                          const Ambito& ambito) {
    for (const Ambito* a = &ambito; a; a = a->padre) {
        std::optional<Valor> hallado;
        int fuenteHallada = -1;
        for (int f = 0; f < a->fuentes.size(); ++f) {
            const Fuente& fuente = a->fuentes[f];
            if (!tabla.isEmpty() && fuente.alias.compare(tabla, Qt::CaseInsensitive) != 0) continue;
            for (const Fuente::Columna& c : fuente.columnas) {
                if (c.nombre.compare(campo, Qt::CaseInsensitive) != 0) continue;
                if (hallado) throw ErrorDeSql(ErrorSql::CampoAmbiguo, campo);
                Valor v;
                const bool calificado = !tabla.isEmpty() || a->calificar || a != &ambito;
                v.sql = calificado ? fuente.aliasSql + u'.' + Identificador(c.nombre)
                                   : Identificador(c.nombre);
                v.clase = ClaseDeTipo(c.tipoCampo);
                v.tipoCampo = c.tipoCampo;
                v.esColumna = !fuente.tabla.isEmpty();
                v.campo = c.nombre;
                v.alias = fuente.alias;
                hallado = v;
                fuenteHallada = f;
            }
        }
        if (hallado) {
            if (a->registrando) a->usadas.insert(fuenteHallada);
            return hallado;
        }
    }
    return std::nullopt;
}

Valor Compilador::columna(const Expresion& e, const Ambito& ambito) {
    if (auto v = resolver(e.tabla, e.texto, ambito)) return *v;
    // The engine takes a name it does not know for a parameter it was not given.
    const QString nombre = e.tabla.isEmpty() ? e.texto : e.tabla + u'.' + e.texto;
    bool repetido = false;
    for (const QString& d : desconocidos_)
        repetido = repetido || d.compare(nombre, Qt::CaseInsensitive) == 0;
    if (!repetido) desconocidos_.append(nombre);
    return Hacer(u"NULL"_s, Clase::Nulo);
}

Valor Compilador::unario(const Expresion& e, const Ambito& ambito) {
    Valor a = expresion(*e.hijos[0], ambito);
    if (e.texto == u"+") return a;
    if (e.texto == u"-") {
        if (a.literal == Valor::Literal::Numero) {
            QString t =
                a.textoLiteral.startsWith(u'-') ? a.textoLiteral.mid(1) : u'-' + a.textoLiteral;
            Valor v = Hacer(t, a.clase, t.startsWith(u'-') ? Prec::Unario : Prec::Atomo);
            v.literal = Valor::Literal::Numero;
            v.textoLiteral = t;
            return v;
        }
        if (a.clase != Clase::Moneda && a.clase != Clase::Desconocido && a.clase != Clase::Nulo)
            a = comoNumero(a);
        return Hacer(u'-' + envolver(a, Prec::Unario), a.clase, Prec::Unario, {&a});
    }
    // NOT: logical on a condition, bitwise on a number (the engine's Not 0 is -1).
    if (a.clase == Clase::Entero)
        return Hacer(u'~' + envolver(a, Prec::Unario), Clase::Entero, Prec::Unario, {&a});
    if (a.clase == Clase::Doble || a.clase == Clase::Moneda) {
        a = comoNumero(a);
        return Hacer(u"~jet_clng("_s + a.sql + u')', Clase::Entero, Prec::Unario, {&a});
    }
    return Hacer(u"NOT "_s + envolver(a, Prec::Not), Clase::Booleano, Prec::Not, {&a});
}

Valor Compilador::binario(const Expresion& e, const Ambito& ambito) {
    const QString& op = e.texto;
    if (op == u"AND" || op == u"OR" || op == u"XOR" || op == u"EQV" || op == u"IMP")
        return logica(op, condicion(*e.hijos[0], ambito), condicion(*e.hijos[1], ambito));
    Valor a = expresion(*e.hijos[0], ambito);
    Valor b = expresion(*e.hijos[1], ambito);
    if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=")
        return comparar(op, a, b);
    if (op == u"&") {
        // Concatenation that takes a Null for an empty text.
        auto parte = [this](Valor v) {
            if (v.clase == Clase::Nulo) return Hacer(u"''"_s, Clase::Texto);
            if (v.literal == Valor::Literal::Parametro)
                tipoParametro(v.parametro, TipoCampo::Texto);
            v = comoTexto(v);
            if (v.literal == Valor::Literal::Cadena || v.nuncaNulo) return v;
            return Hacer(u"coalesce("_s + v.sql + u", '')"_s, Clase::Texto, Prec::Atomo, {&v});
        };
        Valor x = parte(a);
        Valor y = parte(b);
        Valor r = Hacer(envolver(x, Prec::Concatenacion) + u" || "_s +
                            envolver(y, Prec::Concatenacion + 1),
                        Clase::Texto, Prec::Concatenacion, {&x, &y});
        r.nuncaNulo = true;
        return r;
    }
    return aritmetica(op, a, b);
}

Valor Compilador::aritmetica(const QString& op, Valor a, Valor b) {
    // "+" between texts joins them, a Null making the whole Null.
    if (op == u"+" && (a.clase == Clase::Texto || b.clase == Clase::Texto) &&
        !EsNumerica(a.clase) && !EsNumerica(b.clase) && a.clase != Clase::Fecha &&
        b.clase != Clase::Fecha) {
        a = comoTexto(a);
        b = comoTexto(b);
        if (a.literal == Valor::Literal::Parametro) tipoParametro(a.parametro, TipoCampo::Texto);
        if (b.literal == Valor::Literal::Parametro) tipoParametro(b.parametro, TipoCampo::Texto);
        return Hacer(envolver(a, Prec::Concatenacion) + u" || "_s +
                         envolver(b, Prec::Concatenacion + 1),
                     Clase::Texto, Prec::Concatenacion, {&a, &b});
    }
    // Date arithmetic is in days.
    if ((op == u"+" || op == u"-") && (a.clase == Clase::Fecha || b.clase == Clase::Fecha)) {
        if (op == u"-" && a.clase == Clase::Fecha && b.clase == Clase::Fecha)
            return Hacer(u"(julianday("_s + a.sql + u") - julianday("_s + b.sql + u"))"_s,
                         Clase::Doble, Prec::Atomo, {&a, &b});
        Valor fecha = a.clase == Clase::Fecha ? a : b;
        Valor dias = comoNumero(a.clase == Clase::Fecha ? b : a);
        if (dias.literal == Valor::Literal::Parametro)
            tipoParametro(dias.parametro, TipoCampo::Doble);
        const QString n = op == u"-" ? u'-' + envolver(dias, Prec::Unario) : dias.sql;
        return Hacer(u"jet_dateadd('d', "_s + n + u", "_s + fecha.sql + u')', Clase::Fecha,
                     Prec::Atomo, {&a, &b});
    }
    // Only a sum keeps money scaled: a literal or parameter added to money is money; anywhere
    // else a parameter is a plain number.
    const bool suma = op == u"+" || op == u"-";
    for (auto [x, y] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if (x->literal == Valor::Literal::Parametro && !suma) {
            tipoParametro(x->parametro, TipoCampo::Doble);
            x->clase = Clase::Doble;
        } else if ((suma && y->clase == Clase::Moneda) || x->literal == Valor::Literal::Parametro) {
            adaptar(*x, *y);
        }
    }
    if (a.clase == Clase::Texto) a = comoNumero(a);
    if (b.clase == Clase::Texto) b = comoNumero(b);
    if (a.clase == Clase::Booleano) a = comoNumero(a);
    if (b.clase == Clase::Booleano) b = comoNumero(b);

    if (op == u"+" || op == u"-") {
        if (a.clase == Clase::Moneda && b.clase == Clase::Moneda)
            return Hacer(envolver(a, Prec::Suma) + u' ' + op + u' ' + envolver(b, Prec::Suma + 1),
                         Clase::Moneda, Prec::Suma, {&a, &b});
        a = desescalar(a);
        b = desescalar(b);
        const Clase c = a.clase == Clase::Entero && b.clase == Clase::Entero ? Clase::Entero
                        : a.clase == Clase::Nulo || b.clase == Clase::Nulo   ? Clase::Nulo
                        : a.clase == Clase::Desconocido && b.clase == Clase::Desconocido
                            ? Clase::Desconocido
                            : Clase::Doble;
        return Hacer(envolver(a, Prec::Suma) + u' ' + op + u' ' + envolver(b, Prec::Suma + 1), c,
                     Prec::Suma, {&a, &b});
    }
    a = desescalar(a);
    b = desescalar(b);
    if (op == u"*") {
        const Clase c =
            a.clase == Clase::Entero && b.clase == Clase::Entero ? Clase::Entero : Clase::Doble;
        return Hacer(envolver(a, Prec::Producto) + u" * "_s + envolver(b, Prec::Producto + 1), c,
                     Prec::Producto, {&a, &b});
    }
    if (op == u"/") {
        // Always a division with decimals, even between integers.
        QString izquierda = a.clase == Clase::Doble ? envolver(a, Prec::Producto)
                                                    : u"CAST("_s + a.sql + u" AS REAL)"_s;
        return Hacer(izquierda + u" / "_s + envolver(b, Prec::Producto + 1), Clase::Doble,
                     Prec::Producto, {&a, &b});
    }
    if (op == u"^")
        return Hacer(u"jet_potencia("_s + a.sql + u", "_s + b.sql + u')', Clase::Doble, Prec::Atomo,
                     {&a, &b});
    // "\" and Mod work on the operands rounded to integers.
    auto entero = [](const Valor& v) {
        if (v.clase == Clase::Entero || v.clase == Clase::Nulo) return v;
        return Hacer(u"jet_clng("_s + v.sql + u')', Clase::Entero, Prec::Atomo, {&v});
    };
    const Valor x = entero(a);
    const Valor y = entero(b);
    const QString sqlOp = op == u"MOD" ? u" % "_s : u" / "_s;
    return Hacer(envolver(x, Prec::Producto) + sqlOp + envolver(y, Prec::Producto + 1),
                 Clase::Entero, Prec::Producto, {&x, &y});
}

Valor Compilador::comparar(const QString& op, Valor a, Valor b) {
    igualar(a, b);
    QString izquierda = envolver(a, Prec::Comparacion + 1);
    // Texts compare by the Spanish collation; a column brings it, an expression must ask for it.
    if ((a.clase == Clase::Texto || b.clase == Clase::Texto) && !a.esColumna && !b.esColumna &&
        a.clase != Clase::Fecha && b.clase != Clase::Fecha)
        izquierda = conColacion(a);
    return Hacer(izquierda + u' ' + op + u' ' + envolver(b, Prec::Comparacion + 1), Clase::Booleano,
                 Prec::Comparacion, {&a, &b});
}

Valor Compilador::logica(const QString& op, Valor a, Valor b) {
    if (a.literal == Valor::Literal::Parametro) adaptar(a, b);
    if (b.literal == Valor::Literal::Parametro) adaptar(b, a);
    // Between two numbers the engine's logical operators work bit by bit.
    const bool bits = a.clase == Clase::Entero && b.clase == Clase::Entero;
    if (bits) {
        const QString x = envolver(a, Prec::Bits);
        const QString y = envolver(b, Prec::Bits + 1);
        if (op == u"AND") return Hacer(x + u" & "_s + y, Clase::Entero, Prec::Bits, {&a, &b});
        if (op == u"OR") return Hacer(x + u" | "_s + y, Clase::Entero, Prec::Bits, {&a, &b});
        // A function: written with the operators, each side would appear twice, and a chain of
        // them would double the text at every step.
        if (op == u"XOR")
            return Hacer(u"jet_xor("_s + a.sql + u", "_s + b.sql + u')', Clase::Entero, Prec::Atomo,
                         {&a, &b});
    }
    auto booleano = [this](Valor v) {
        if (v.clase == Clase::Booleano || v.clase == Clase::Nulo || v.clase == Clase::Desconocido)
            return v;
        v = comoNumero(v);
        return Hacer(envolver(v, Prec::Comparacion + 1) + u" <> 0"_s, Clase::Booleano,
                     Prec::Comparacion, {&v});
    };
    if (op == u"AND")
        return Hacer(envolver(a, Prec::And) + u" AND "_s + envolver(b, Prec::And + 1),
                     Clase::Booleano, Prec::And, {&a, &b});
    if (op == u"OR")
        return Hacer(envolver(a, Prec::Or) + u" OR "_s + envolver(b, Prec::Or + 1), Clase::Booleano,
                     Prec::Or, {&a, &b});
    a = booleano(a);
    b = booleano(b);
    if (op == u"XOR")
        return Hacer(envolver(a, Prec::Comparacion + 1) + u" <> "_s +
                         envolver(b, Prec::Comparacion + 1),
                     Clase::Booleano, Prec::Comparacion, {&a, &b});
    if (op == u"EQV")
        return Hacer(envolver(a, Prec::Comparacion + 1) + u" = "_s +
                         envolver(b, Prec::Comparacion + 1),
                     Clase::Booleano, Prec::Comparacion, {&a, &b});
    return Hacer(u"NOT "_s + envolver(a, Prec::Not) + u" OR "_s + envolver(b, Prec::Or + 1),
                 Clase::Booleano, Prec::Or, {&a, &b});
}

Valor Compilador::entre(const Expresion& e, const Ambito& ambito) {
    Valor v = expresion(*e.hijos[0], ambito);
    Valor bajo = expresion(*e.hijos[1], ambito);
    Valor alto = expresion(*e.hijos[2], ambito);
    igualar(v, bajo);
    igualar(v, alto);
    igualar(bajo, alto);
    if (v.clase == Clase::Moneda && (bajo.clase != Clase::Moneda || alto.clase != Clase::Moneda)) {
        v = desescalar(v);
        bajo = desescalar(bajo);
        alto = desescalar(alto);
    }
    QString izquierda = envolver(v, Prec::Comparacion + 1);
    if (v.clase == Clase::Texto && !v.esColumna) izquierda = conColacion(v);
    return Hacer(izquierda + (e.negado ? u" NOT BETWEEN "_s : u" BETWEEN "_s) +
                     envolver(bajo, Prec::Comparacion + 1) + u" AND "_s +
                     envolver(alto, Prec::Comparacion + 1),
                 Clase::Booleano, Prec::Comparacion, {&v, &bajo, &alto});
}

Valor Compilador::enLista(const Expresion& e, const Ambito& ambito) {
    Valor v = expresion(*e.hijos[0], ambito);
    QString lista;
    if (e.clase == Expresion::Clase::EnConsulta) {
        const ConsultaCompilada c = consulta(*e.consulta, &ambito, false);
        if (c.columnas.size() != 1) errorExpresion(e);
        Valor columna = c.columnas[0].valor;
        adaptar(v, columna);
        lista = c.sql;
    } else {
        QList<Valor> elementos;
        for (qsizetype i = 1; i < e.hijos.size(); ++i) {
            Valor x = expresion(*e.hijos[i], ambito);
            adaptar(x, v);
            elementos.append(x);
        }
        bool mezcla = false;
        for (const Valor& x : elementos)
            mezcla = mezcla || (v.clase == Clase::Moneda && x.clase != Clase::Moneda &&
                                x.clase != Clase::Nulo);
        if (mezcla) {
            v = desescalar(v);
            for (Valor& x : elementos)
                x = comoNumero(x);
        }
        for (const Valor& x : elementos) {
            if (!lista.isEmpty()) lista += u", "_s;
            lista += x.sql;
        }
    }
    QString izquierda = envolver(v, Prec::Comparacion + 1);
    if (v.clase == Clase::Texto && !v.esColumna) izquierda = conColacion(v);
    return Hacer(izquierda + (e.negado ? u" NOT IN ("_s : u" IN ("_s) + lista + u')',
                 Clase::Booleano, Prec::Comparacion, {&v});
}

} // namespace SqlJet::detalle
