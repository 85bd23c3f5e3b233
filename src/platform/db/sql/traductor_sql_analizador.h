#pragma once

#include "platform/db/sql/traductor_sql_arbol.h"
#include "platform/db/sql/traductor_sql_errores.h"
#include "platform/db/sql/traductor_sql_lexico.h"

// The reader of one statement: a recursive descent over the tokens, with the engine's error
// numbers for what it refuses.
namespace SqlJet::detalle {

// Bare words that are never names: the statement's own structure.
bool EsReservada(const Token& t);

// The deepest nesting read (parentheses, function calls, NOT, signs, subqueries, parenthesized
// joins, each one level): the reader and the compiler recurse once per level, so a deeper
// statement is refused as a syntax error before it can exhaust the stack. The program's own
// statements stay below ten levels.
inline constexpr int kProfundidadMaxima = 200;
// The tallest tree read: a chain of operators ("1+1+1...") nests no parentheses but makes a tree
// as tall as it is long, which the compiler walks and frees recursively. SQLite refuses
// expressions deeper than 1000 levels, so nothing it would run is refused here.
inline constexpr int kAlturaMaxima = 1000;

class Analizador {
public:
    explicit Analizador(QStringView sql) : sql_(sql), t_(Tokenizar(sql)) {}

    Sentencia sentencia();

    int parametros() const { return parametros_; }

private:
    QStringView sql_;
    QList<Token> t_;
    qsizetype pos_ = 0;
    long contexto_ = ErrorSql::InstruccionNoValida;
    qsizetype inicioExpresion_ = -1; // token where the expression being read starts
    int parametros_ = 0;
    int profundidad_ = 0;

    // One level of nesting for as long as it lives; the syntax error past the deepest.
    class Nivel {
    public:
        explicit Nivel(Analizador& a) : a_(a) {
            if (a_.profundidad_ >= kProfundidadMaxima) a_.falla();
            ++a_.profundidad_;
        }
        ~Nivel() { --a_.profundidad_; }
        Nivel(const Nivel&) = delete;
        Nivel& operator=(const Nivel&) = delete;

    private:
        Analizador& a_;
    };

    const Token& actual() const { return t_[pos_]; }
    const Token& adelante(qsizetype n) const { return t_[std::min(pos_ + n, t_.size() - 1)]; }
    void avanza() {
        if (pos_ + 1 < t_.size()) ++pos_;
    }
    bool palabra(QStringView p) {
        if (!actual().es(p)) return false;
        avanza();
        return true;
    }
    bool simbolo(QStringView s) {
        if (!actual().esSimbolo(s)) return false;
        avanza();
        return true;
    }

    // The error of the clause being read; inside an expression, the expression's syntax error
    // with its text.
    [[noreturn]] void falla() const;
    [[noreturn]] void fallaClausula(long numero) const { throw ErrorDeSql(numero); }

    void exigePalabra(QStringView p);
    void exigeSimbolo(QStringView s);

    // The expression as the engine quotes it: up to the next clause at its own depth.
    QString textoExpresion(qsizetype desde) const;

    // A name: a bracketed one, or a bare word that is not part of the statement's structure.
    bool esNombre(const Token& t) const {
        return t.clase == Token::Clase::Nombre && !EsReservada(t);
    }
    QString nombre();
    bool separadorNombre() const { return actual().esSimbolo(u".") || actual().esSimbolo(u"!"); }

    // Expressions, lowest precedence first.
    PExpresion expresionCompleta();

    std::shared_ptr<Expresion> nodo(Expresion::Clase clase, qsizetype inicio) const;
    // A node's height from its children, once they are in place; the syntax error past the
    // tallest tree.
    PExpresion medido(std::shared_ptr<Expresion> e) const;
    static void medir(Consulta& c);
    void medir(Origen& o) const;
    PExpresion binario(const QString& op, PExpresion a, PExpresion b) const;
    // An expression inside another (parentheses, arguments, lists): one level deeper.
    PExpresion expresion();
    PExpresion xorLogico();
    PExpresion oLogico();
    PExpresion yLogico();
    PExpresion noLogico();
    PExpresion comparacion();
    PExpresion enLista(const PExpresion& valor, bool negado);
    PExpresion concatenacion();
    PExpresion suma();
    PExpresion modulo();
    PExpresion divisionEntera();
    PExpresion producto();
    PExpresion unario();
    // "^" binds tighter than negation: -2^2 is -4.
    PExpresion potencia();
    PConsulta subconsulta();
    PExpresion primario();
    PExpresion funcion(const QString& nombreFuncion, qsizetype inicio);

    // Statements.
    Consulta consulta(bool anidada);
    ElementoSeleccion elementoSeleccion();
    QList<POrigen> origenes();
    POrigen origenUnido();
    POrigen origenPrimario();
    Insercion insercion();
    Actualizacion actualizacion();
    Borrado borrado();
};

} // namespace SqlJet::detalle
