/*
 * Translates function calls from the parsed query language into SQLite SQL text, returning each as
 * a Valor that carries the SQL, its inferred class and whether it contains an aggregate.
 * Compilador::funcion normalizes the name and hands aggregate names to Compilador::agregado. For
 * any other name it checks the argument count, compiles each argument through expresion, and
 * coerces it to the number, text or date that the target function expects. Any name it does not
 * recognize raises a FuncionNoDefinida error. The anonymous helpers build the call text and carry
 * the aggregate flag from the arguments up to the result.
 */
#include "platform/db/sql/traductor_sql_compilador.h"
#include "platform/db/sql/traductor_sql_errores.h"

namespace SqlJet::detalle {

using namespace Qt::StringLiterals;

namespace {

// Joins the already compiled argument SQL with ", " inside the parentheses, so an empty list gives
// "name()" and two arguments give "name(a, b)".
QString Llamada(const QString& nombre, const QList<Valor>& args) {
    QString sql = nombre + u'(';
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (i) sql += u", "_s;
        sql += args[i].sql;
    }
    return sql + u')';
}

// The result counts as aggregated when any argument is, so jet_round(sum(x)) is still marked as
// containing an aggregate.
Valor HacerLlamada(const QString& nombre, const QList<Valor>& args, Clase clase) {
    Valor v = Hacer(Llamada(nombre, args), clase);
    for (const Valor& a : args)
        v.agregado = v.agregado || a.agregado;
    return v;
}

// Extracts one date part with strftime and casts the text to an integer, so "%m" on a March date
// yields 3 rather than "03"; the aggregate flag comes only from the date argument.
Valor Parte(const QString& formato, const Valor& fecha) {
    Valor v = Hacer(u"CAST(strftime('"_s + formato + u"', "_s + fecha.sql + u") AS INTEGER)"_s,
                    Clase::Entero);
    v.agregado = fecha.agregado;
    return v;
}

} // namespace

Valor Compilador::agregado(const QString& nombre, const Expresion& e, const Ambito& ambito) {
    if (e.hijos.size() != 1) errorExpresion(e);
    if (nombre == u"COUNT") {
        Valor v = Hacer(e.hijos[0]->clase == Expresion::Clase::Todo
                            ? u"count(*)"_s
                            : u"count("_s + expresion(*e.hijos[0], ambito).sql + u')',
                        Clase::Entero);
        v.agregado = true;
        return v;
    }
    Valor x = expresion(*e.hijos[0], ambito);
    if (x.agregado) errorExpresion(e); // an aggregate of an aggregate
    Valor r;
    if (nombre == u"SUM") {
        // Booleans and text are made numeric before summing; the sum keeps the argument's class,
        // except that an unknown class becomes Doble.
        if (x.clase == Clase::Booleano || x.clase == Clase::Texto) x = comoNumero(x);
        r = Hacer(u"sum("_s + x.sql + u')', x.clase == Clase::Desconocido ? Clase::Doble : x.clase);
    } else if (nombre == u"AVG") {
        // The average of the stored money values is divided by 10000.0, so stored values 15000 and
        // 25000 give 2.0 as a Doble. Prec::Producto records the division's precedence so that
        // callers can wrap the result correctly.
        if (x.clase == Clase::Moneda) {
            r = Hacer(u"avg("_s + x.sql + u") / 10000.0"_s, Clase::Doble, Prec::Producto);
        } else {
            x = comoNumero(x);
            r = Hacer(u"avg("_s + x.sql + u')', Clase::Doble);
        }
    } else {
        // MIN and MAX map to SQLite's own functions, and FIRST and LAST map to jet_first and
        // jet_last.
        static const QHash<QString, QString> nombres = {{u"MIN"_s, u"min"_s},
                                                        {u"MAX"_s, u"max"_s},
                                                        {u"FIRST"_s, u"jet_first"_s},
                                                        {u"LAST"_s, u"jet_last"_s}};
        QString arg = x.sql;
        // Only MIN and MAX, the three-letter names, get a collation applied to non-column text;
        // column text and the FIRST or LAST argument are passed as they are.
        if (x.clase == Clase::Texto && !x.esColumna && nombre.size() == 3) arg = conColacion(x);
        r = Hacer(nombres.value(nombre) + u'(' + arg + u')', x.clase);
        // The field type is kept, so MAX over a date field still carries that field type.
        r.tipoCampo = x.tipoCampo;
    }
    r.agregado = true;
    return r;
}

Valor Compilador::funcion(const Expresion& e, const Ambito& ambito) {
    // Names match case-insensitively and a trailing '$' is dropped, so "left$" and "LEFT" compile
    // the same way.
    QString nombre = e.texto.toUpper();
    if (nombre.endsWith(u'$')) nombre.chop(1);
    if (nombre == u"SUM" || nombre == u"COUNT" || nombre == u"AVG" || nombre == u"MIN" ||
        nombre == u"MAX" || nombre == u"FIRST" || nombre == u"LAST")
        return agregado(nombre, e, ambito);

    const qsizetype n = e.hijos.size();
    // Raises errorExpresion when the argument count n falls outside the range minimo to maximo
    // inclusive.
    auto exige = [&](qsizetype minimo, qsizetype maximo) {
        if (n < minimo || n > maximo) errorExpresion(e);
    };
    // Each argument is compiled once: compiling one again for another kind would double the work
    // at every level of nested calls.
    auto arg = [&](qsizetype i) { return expresion(*e.hijos[i], ambito); };
    // When the coerced value is a query parameter, the parameter is also given the matching field
    // type, Doble here and Texto in aTexto.
    auto aNumero = [&](Valor v) {
        v = comoNumero(v);
        if (v.literal == Valor::Literal::Parametro) tipoParametro(v.parametro, TipoCampo::Doble);
        return v;
    };
    auto aTexto = [&](Valor v) {
        v = comoTexto(v);
        if (v.literal == Valor::Literal::Parametro) tipoParametro(v.parametro, TipoCampo::Texto);
        return v;
    };
    auto numero = [&](qsizetype i) { return aNumero(arg(i)); };
    auto texto = [&](qsizetype i) { return aTexto(arg(i)); };
    // Dates are coerced without assigning any type to a parameter.
    auto fecha = [&](qsizetype i) { return comoFecha(arg(i)); };

    if (nombre == u"IIF") {
        exige(3, 3);
        // The first argument is compiled as a condition, not as a value.
        Valor c = condicion(*e.hijos[0], ambito);
        Valor a = arg(1);
        Valor b = arg(2);
        // The branches are unified to one class. If the first branch is null the CASE takes the
        // second branch's class, and an Entero paired with a Doble widens to Doble.
        unificar(a, b);
        Valor v =
            Hacer(u"CASE WHEN "_s + c.sql + u" THEN "_s + a.sql + u" ELSE "_s + b.sql + u" END"_s,
                  a.clase == Clase::Nulo ? b.clase : a.clase, Prec::Atomo, {&a, &b, &c});
        if (a.clase == Clase::Entero && b.clase == Clase::Doble) v.clase = Clase::Doble;
        return v;
    }
    if (nombre == u"NZ") {
        exige(1, 2);
        Valor a = arg(0);
        Valor b;
        if (n == 2) {
            b = arg(1);
        } else if (EsNumerica(a.clase) || a.clase == Clase::Booleano) {
            b = Hacer(u"0"_s, a.clase);
        } else {
            a = comoTexto(a);
            b = Hacer(u"''"_s, Clase::Texto);
        }
        unificar(a, b);
        Valor v = Hacer(u"coalesce("_s + a.sql + u", "_s + b.sql + u')',
                        a.clase == Clase::Nulo ? b.clase : a.clase, Prec::Atomo, {&a, &b});
        if (a.clase == Clase::Entero && b.clase == Clase::Doble) v.clase = Clase::Doble;
        return v;
    }
    if (nombre == u"ISNULL") {
        exige(1, 1);
        Valor a = arg(0);
        // The operand is wrapped at one level above comparison, so any operand of equal or lower
        // precedence gets parentheses before IS NULL.
        return Hacer(envolver(a, Prec::Comparacion + 1) + u" IS NULL"_s, Clase::Booleano,
                     Prec::Comparacion, {&a});
    }
    if (nombre == u"FORMAT") {
        exige(1, 2);
        Valor a = arg(0);
        // With one argument, FORMAT is just a conversion to text.
        if (n == 1) return comoTexto(a);
        // Money goes exactly, with its type, so that no double rounds it on the way.
        return HacerLlamada(u"jet_format"_s,
                            {a, texto(1), Hacer(QString::number(a.tipo()), Clase::Entero)},
                            Clase::Texto);
    }
    if (nombre == u"VAL") {
        exige(1, 1);
        Valor a = arg(0);
        // Only text or unknown input goes through jet_val; other classes become numeric through
        // comoNumero.
        if (a.clase == Clase::Texto || a.clase == Clase::Desconocido)
            return HacerLlamada(u"jet_val"_s, {a}, Clase::Doble);
        return comoNumero(a);
    }
    if (nombre == u"STR") {
        exige(1, 1);
        return HacerLlamada(u"jet_str"_s, {numero(0)}, Clase::Texto);
    }
    if (nombre == u"CSTR") {
        exige(1, 1);
        return texto(0);
    }
    if (nombre == u"CDBL" || nombre == u"CSNG") {
        exige(1, 1);
        Valor v = numero(0);
        // Only non-literal integers are re-marked Doble, so CDbl(3) keeps the Entero class.
        if (v.clase == Clase::Entero && v.literal == Valor::Literal::No) v.clase = Clase::Doble;
        return v;
    }
    if (nombre == u"CCUR") {
        exige(1, 1);
        return convertirA(arg(0), TipoCampo::Moneda);
    }
    if (nombre == u"CLNG" || nombre == u"CINT" || nombre == u"CBYTE") {
        exige(1, 1);
        return convertirA(arg(0), TipoCampo::Largo);
    }
    if (nombre == u"CBOOL") {
        exige(1, 1);
        return convertirA(arg(0), TipoCampo::SiNo);
    }
    if (nombre == u"CDATE" || nombre == u"CVDATE" || nombre == u"DATEVALUE") {
        exige(1, 1);
        return fecha(0);
    }
    if (nombre == u"CVAR") {
        exige(1, 1);
        return arg(0);
    }
    if (nombre == u"INT" || nombre == u"FIX") {
        exige(1, 1);
        Valor a = numero(0);
        // An integer is already whole, so it is returned without a call.
        if (a.clase == Clase::Entero) return a;
        return HacerLlamada(nombre == u"INT" ? u"jet_int"_s : u"jet_fix"_s, {a}, Clase::Doble);
    }
    if (nombre == u"ABS" || nombre == u"SGN") {
        exige(1, 1);
        Valor a = arg(0);
        // Money is not coerced, so ABS keeps the money class, while SGN always gives Entero.
        if (a.clase != Clase::Moneda) a = aNumero(a);
        Valor v = HacerLlamada(nombre == u"ABS" ? u"abs"_s : u"sign"_s, {a},
                               nombre == u"ABS" ? a.clase : Clase::Entero);
        return v;
    }
    if (nombre == u"ROUND") {
        exige(1, 2);
        QList<Valor> args{numero(0)};
        if (n == 2) args.append(numero(1));
        return HacerLlamada(u"jet_round"_s, args, Clase::Doble);
    }
    if (nombre == u"MID") {
        exige(2, 3);
        QList<Valor> args{texto(0), numero(1)};
        if (n == 3) args.append(numero(2));
        return HacerLlamada(u"substr"_s, args, Clase::Texto);
    }
    if (nombre == u"LEFT") {
        exige(2, 2);
        // LEFT(s, n) becomes substr(s, 1, n).
        return HacerLlamada(u"substr"_s, {texto(0), Hacer(u"1"_s, Clase::Entero), numero(1)},
                            Clase::Texto);
    }
    if (nombre == u"RIGHT") {
        exige(2, 2);
        return HacerLlamada(u"jet_right"_s, {texto(0), numero(1)}, Clase::Texto);
    }
    if (nombre == u"LEN") {
        exige(1, 1);
        return HacerLlamada(u"length"_s, {texto(0)}, Clase::Entero);
    }
    if (nombre == u"TRIM" || nombre == u"LTRIM" || nombre == u"RTRIM") {
        exige(1, 1);
        return HacerLlamada(nombre.toLower(), {texto(0)}, Clase::Texto);
    }
    if (nombre == u"UCASE" || nombre == u"LCASE") {
        exige(1, 1);
        return HacerLlamada(nombre == u"UCASE" ? u"jet_ucase"_s : u"jet_lcase"_s, {texto(0)},
                            Clase::Texto);
    }
    if (nombre == u"INSTR") {
        exige(2, 4);
        QList<Valor> args;
        // With two arguments the start defaults to 1. With three or four, the first argument is
        // the start, and a fourth is passed along after the two strings.
        if (n == 2)
            args = {Hacer(u"1"_s, Clase::Entero), texto(0), texto(1)};
        else
            args = {numero(0), texto(1), texto(2)};
        if (n == 4) args.append(numero(3));
        return HacerLlamada(u"jet_instr"_s, args, Clase::Entero);
    }
    if (nombre == u"SPACE") {
        exige(1, 1);
        return HacerLlamada(u"jet_string"_s, {numero(0), Hacer(u"' '"_s, Clase::Texto)},
                            Clase::Texto);
    }
    if (nombre == u"STRING") {
        exige(2, 2);
        Valor c = arg(1);
        // An integer second argument is passed on unchanged, while any other class is converted to
        // text.
        if (c.clase != Clase::Entero) c = aTexto(c);
        return HacerLlamada(u"jet_string"_s, {numero(0), c}, Clase::Texto);
    }
    if (nombre == u"ASC") {
        exige(1, 1);
        return HacerLlamada(u"unicode"_s, {texto(0)}, Clase::Entero);
    }
    if (nombre == u"CHR") {
        exige(1, 1);
        return HacerLlamada(u"char"_s, {numero(0)}, Clase::Texto);
    }
    if (nombre == u"YEAR" || nombre == u"MONTH" || nombre == u"DAY" || nombre == u"HOUR" ||
        nombre == u"MINUTE" || nombre == u"SECOND") {
        exige(1, 1);
        static const QHash<QString, QString> formatos = {
            {u"YEAR"_s, u"%Y"_s}, {u"MONTH"_s, u"%m"_s},  {u"DAY"_s, u"%d"_s},
            {u"HOUR"_s, u"%H"_s}, {u"MINUTE"_s, u"%M"_s}, {u"SECOND"_s, u"%S"_s}};
        return Parte(formatos.value(nombre), fecha(0));
    }
    if (nombre == u"WEEKDAY") {
        exige(1, 2);
        // Sunday is day 1 unless told which day starts the week.
        Valor dia = Parte(u"%w"_s, fecha(0));
        // strftime's %w gives 0 for Sunday, so adding 1 gives the range 1 to 7.
        if (n == 1) return Hacer(dia.sql + u" + 1"_s, Clase::Entero, Prec::Suma, {&dia});
        Valor primero = numero(1);
        // The first day f shifts the count: for Monday (%w 1) with f = 2, (1 - 2 + 8) % 7 + 1 = 1.
        // The +8 keeps the left side non-negative for f from 1 to 7.
        return Hacer(u"("_s + dia.sql + u" - "_s + envolver(primero, Prec::Suma + 1) +
                         u" + 8) % 7 + 1"_s,
                     Clase::Entero, Prec::Suma, {&dia, &primero});
    }
    if (nombre == u"DATE" || nombre == u"NOW") {
        exige(0, 0);
        // Both use the local time zone rather than UTC.
        return Hacer(nombre == u"DATE" ? u"date('now', 'localtime')"_s
                                       : u"datetime('now', 'localtime')"_s,
                     Clase::Fecha);
    }
    if (nombre == u"DATESERIAL") {
        exige(3, 3);
        Valor v =
            HacerLlamada(u"jet_fechaserie"_s, {numero(0), numero(1), numero(2)}, Clase::Fecha);
        // The field type is set to Fecha as well as the class.
        v.tipoCampo = TipoCampo::Fecha;
        return v;
    }
    if (nombre == u"DATEADD") {
        exige(3, 3);
        return HacerLlamada(u"jet_dateadd"_s, {texto(0), numero(1), fecha(2)}, Clase::Fecha);
    }
    if (nombre == u"DATEDIFF") {
        exige(3, 3);
        return HacerLlamada(u"jet_datediff"_s, {texto(0), fecha(1), fecha(2)}, Clase::Entero);
    }
    // The error reports the name as written, before upper-casing and before the '$' is dropped.
    throw ErrorDeSql(ErrorSql::FuncionNoDefinida, e.texto);
}

} // namespace SqlJet::detalle
